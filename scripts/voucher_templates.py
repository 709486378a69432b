"""The voucher and cheque templates that the voucher windows print (make-templates.py writes them).

Every template reads the view of voucher lines with their headers and starts a page per voucher.
The English folders lay out left to right, the Arabic ones right to left in Arabic words.
"""
from xml.sax.saxutils import quoteattr

VIEW = "vwQorAccTransHedDet"
ORDER = "ach_brn, ach_typ, ach_num, acd_lne"
# What a click on a printed line reports besides its cells: the voucher and its attachment.
DRILL_FIELDS = "ach_brn ach_typ ach_num ach_srl"

T = {
    "en": {
        "jv": "Journal Voucher", "opening": "Opening Voucher", "receipt": "Receipt Voucher", "payment": "Payment Voucher",
        "no": "Voucher No.", "serial": "Serial", "date": "Date", "branch": "Branch", "type": "Voucher Type",
        "desc": "Description", "acc": "Account No.", "accname": "Account Name", "note": "Details",
        "dr": "Debit", "cr": "Credit", "amount": "Amount", "total": "Total", "continued": "(continued)",
        "words": "Amount in words: {words(%s)} only", "only": "{words(%s)} only", "received": "Received from", "paid": "Paid to",
        "sum": "The sum of", "being": "Being", "cash": "In cash", "cheque": "By cheque No.", "dated": "dated",
        "drawn": "drawn on", "from_cash": "Paid in cash from", "distribution": "Accounts",
        "prepared": "Prepared by", "reviewed": "Reviewed by", "approved": "Approved by", "cashier": "Cashier",
        "receiver": "Receiver's signature", "accountant": "Accountant",
        "pay": "Pay", "or_order": "or order", "riyals": "SAR", "signature": "Authorised signature",
        "payee_only": "A/C Payee Only", "chq_no": "Cheque No.", "bank": "Bank", "counterfoil": "Counterfoil",
        "to": "To", "copy": "COPY - NOT NEGOTIABLE", "advice": "Payment advice", "for": "For",
    },
    "ar": {
        "jv": "قيد يومية", "opening": "قيد افتتاحي", "receipt": "سند قبض", "payment": "سند صرف",
        "no": "رقم السند", "serial": "التسلسل", "date": "التاريخ", "branch": "الفرع", "type": "نوع السند",
        "desc": "البيان", "acc": "رقم الحساب", "accname": "اسم الحساب", "note": "التفاصيل",
        "dr": "مدين", "cr": "دائن", "amount": "المبلغ", "total": "المجموع", "continued": "(تابع)",
        "words": "المبلغ كتابة: فقط {words(%s)} لا غير", "only": "فقط {words(%s)} لا غير", "received": "استلمنا من", "paid": "صرفنا إلى",
        "sum": "مبلغ وقدره", "being": "وذلك عن", "cash": "نقدا", "cheque": "بشيك رقم", "dated": "بتاريخ",
        "drawn": "على", "from_cash": "نقدا من", "distribution": "الحسابات",
        "prepared": "المحاسب", "reviewed": "المراجع", "approved": "المدير المالي", "cashier": "أمين الصندوق",
        "receiver": "توقيع المستلم", "accountant": "المحاسب",
        "pay": "ادفعوا لأمر", "or_order": "", "riyals": "ريال", "signature": "التوقيع المعتمد",
        "payee_only": "يصرف للمستفيد الأول", "chq_no": "رقم الشيك", "bank": "البنك", "counterfoil": "كعب الشيك",
        "to": "إلى", "copy": "نسخة - غير قابلة للصرف", "advice": "إشعار دفع", "for": "وذلك عن",
    },
}


def account_name_sql(lang):
    side = "arb" if lang == "ar" else "eng"
    return (f"(SELECT trim(f.acc_{side}) FROM vwQorAccFullAcc f WHERE f.acc_L1 = {VIEW}.acd_L1 "
            f"AND f.acc_L2 = {VIEW}.acd_L2 AND f.acc_L3 = {VIEW}.acd_L3 AND f.acc_L4 = {VIEW}.acd_L4)")


def named_sql(table, prefix, column, lang):
    side = "arb" if lang == "ar" else "eng"
    return f"(SELECT trim({prefix}_{side}) FROM {table} WHERE {prefix}_num = {VIEW}.{column})"


def computed(lang):
    own, other = ("ach_desarb", "ach_deseng") if lang == "ar" else ("ach_deseng", "ach_desarb")
    return [
        ("voucher", "ach_brn || '-' || ach_typ || '-' || ach_num"),
        ("account", "acd_L1 || '-' || acd_L2 || '-' || acd_L3 || '-' || acd_L4"),
        ("accname", account_name_sql(lang)),
        ("brname", named_sql("QorBranches", "brn", "ach_brn", lang)),
        ("vtype", named_sql("QorAccVchrTypes", "vtp", "ach_typ", lang)),
        ("bank", named_sql("QorAccBanks", "bnk", "ach_bnknum", lang)),
        ("cashname", named_sql("QorAccCashTypes", "cas", "ach_castyp", lang)),
        # A voucher described only in the other language still prints its description.
        ("vdesc", f"coalesce(nullif(trim({own}), ''), trim({other}))"),
        ("person", "trim(ach_prsn)"),
    ]


def attrs(**values):
    out = ""
    for key, value in values.items():
        if value is None:
            continue
        if isinstance(value, bool):
            value = "true" if value else "false"
        out += f" {key.replace('_', '-')}={quoteattr(str(value))}"
    return out


def cell(column, text=None, value=None, **extra):
    return f"<cell{attrs(column=column, value=value, text=text, **extra)}/>"


def shape(kind, column, **extra):
    return f"<{kind}{attrs(column=column, **extra)}/>"


def band(tag, items, indent="    ", **extra):
    inner = "\n".join(indent + "  " + item for item in items)
    return f"{indent}<{tag}{attrs(**extra)}>\n{inner}\n{indent}</{tag}>"


def detail(items, visible=None):
    """The voucher's lines; a click on one reports the voucher and its attachment."""
    return band("detail", items, indent="  ", fields=DRILL_FIELDS, visible=visible)


class Report:
    """One template: the parts are added in the order the format reads them."""

    def __init__(self, title, lang, columns, landscape=False, standard_footer=True):
        self.lang = lang
        self.parts = []
        self.head = (f'<report{attrs(title=title, direction="rtl" if lang == "ar" else "ltr", orientation="landscape" if landscape else "portrait", standard_header=False, standard_footer=None if standard_footer else False)}>\n'
                     f'  <source name="{VIEW}" order="{ORDER}">\n'
                     + "".join(f"    <computed{attrs(name=n, sql=s)}/>\n" for n, s in computed(lang))
                     + "  </source>\n"
                     + '  <columns captions="false" rules="false">\n'
                     + "".join(f"    <column{attrs(name=n, width=w, align=a, format=f)}/>\n" for n, w, a, f in columns)
                     + "  </columns>\n")

    def add(self, text):
        self.parts.append(text)

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n' + self.head + "\n".join(self.parts) + "\n</report>\n")


def company_header(first, span):
    return band("page-header", [cell(first, "{CompanyName}", span=span, bold=True, size=14, align="center")], indent="  ",
                height=26)


def signatures(places, top=34):
    """Signature lines at each page's foot: (column, span, caption)."""
    items = []
    for column, span, caption in places:
        items.append(shape("line", column, span=span, top=top))
        items.append(cell(column, caption, span=span, top=top + 3, align="center"))
    return band("page-footer", items, indent="  ", height=top + 20)


def caption_row(top, captions, span=None):
    """Column captions inside a voucher's heading, ruled above and below."""
    first = captions[0][0]
    span = span or sum(c[1] for c in captions)
    items = [shape("line", first, span=span, top=top)]
    for column, cspan, text, align in captions:
        items.append(cell(column, text, span=cspan, top=top + 3, bold=True, align=align))
    items.append(shape("line", first, span=span, top=top + 20))
    return items


# ---------------------------------------------------------------- journal and opening vouchers

def journal_like(lang, opening):
    w = T[lang]
    if opening:
        cols = [("acc", 18, "leading", "text"), ("name", 46, "leading", "text"),
                ("dr", 18, "trailing", "amount"), ("cr", 18, "trailing", "amount")]
        table = [("acc", 1, w["acc"], "leading"), ("name", 1, w["accname"], "leading"),
                 ("dr", 1, w["dr"], "trailing"), ("cr", 1, w["cr"], "trailing")]
    else:
        cols = [("acc", 15, "leading", "text"), ("name", 28, "leading", "text"), ("note", 27, "leading", "text"),
                ("dr", 15, "trailing", "amount"), ("cr", 15, "trailing", "amount")]
        table = [("acc", 1, w["acc"], "leading"), ("name", 1, w["accname"], "leading"), ("note", 1, w["note"], "leading"),
                 ("dr", 1, w["dr"], "trailing"), ("cr", 1, w["cr"], "trailing")]
    n = len(cols)
    title = w["opening"] if opening else w["jv"]
    r = Report(title, lang, cols)
    r.add(company_header("acc", n))
    # Signature places with a gap between them, so that their lines never join.
    if opening:
        r.add(signatures([("acc", 1, w["prepared"]), ("dr", 1, w["approved"])]))
    else:
        r.add(signatures([("acc", 1, w["prepared"]), ("note", 1, w["reviewed"]), ("cr", 1, w["approved"])]))
    head = [cell("acc", title, span=n, bold=True, size=15, align="center"),
            shape("box", "acc", span=n, top=26, height=48)]
    if opening:
        head += [cell("acc", f'{w["no"]}: {{ach_num}}', span=2, top=30),
                 cell("dr", f'{w["branch"]}: {{brname}}', span=2, top=30, align="trailing"),
                 cell("acc", f'{w["desc"]}: {{vdesc}}', span=n, top=52, visible="vdesc <> ''")]
    else:
        head += [cell("acc", f'{w["no"]}: {{ach_num}}', span=2, top=30),
                 cell("note", f'{w["serial"]}: {{ach_srl}}', top=30, align="center"),
                 cell("dr", f'{w["date"]}: {{date(ach_dat)}}', span=2, top=30, align="trailing"),
                 cell("acc", f'{w["branch"]}: {{brname}}', span=2, top=46),
                 cell("dr", f'{w["type"]}: {{vtype}}', span=2, top=46, align="trailing", visible="ach_typ <> 1"),
                 cell("acc", f'{w["desc"]}: {{vdesc}}', span=n, top=60)]
    rows = caption_row(84, table)
    r.add(f'  <group by="voucher" new-page="true">\n'
          + band("header", head + rows, height=108) + "\n"
          + band("continued", [cell("acc", f'{title} - {w["no"]} {{ach_num}} {w["continued"]}', span=n, bold=True)]
                 + caption_row(20, table), height=44) + "\n"
          + band("footer", [shape("line", "acc", span=n, top=0),
                            cell("name", w["total"], top=3, bold=True),
                            cell("dr", value="sum(acd_dr)", top=3, bold=True),
                            cell("cr", value="sum(acd_cr)", top=3, bold=True),
                            shape("line", "dr", span=2, top=20),
                            shape("line", "dr", span=2, top=22)]
                 + ([] if opening else [cell("acc", w["words"] % "sum(acd_dr)", span=n, top=30, wrap=True)]),
                 height=34 if opening else 52) + "\n"
          + "  </group>")
    lines = [cell("acc", value="account"), cell("name", value="accname")]
    if not opening:
        lines.append(cell("note", value="trim(acd_note)"))
    lines += [cell("dr", value="acd_dr", blank_zero=True), cell("cr", value="acd_cr", blank_zero=True)]
    r.add(detail(lines))
    return r.text()


# ---------------------------------------------------------------- receipt and payment vouchers

def cash_voucher(lang, receipt):
    """A receipt or payment voucher: the person, the sum in figures and words, cash or cheque, and
    the accounts the sum was spread over (the lines besides the cash or bank line)."""
    w = T[lang]
    side = "acd_cr" if receipt else "acd_dr"
    title = w["receipt"] if receipt else w["payment"]
    # The narrow column keeps the signature lines of the details and the amount apart.
    cols = [("acc", 16, "leading", "text"), ("name", 28, "leading", "text"), ("note", 32, "leading", "text"),
            ("gap", 4, "leading", "text"), ("amt", 20, "trailing", "amount")]
    r = Report(title, lang, cols)
    r.add(company_header("acc", 5))
    if receipt:
        places = [("acc", 1, w["cashier"]), ("note", 1, w["accountant"]), ("amt", 1, w["approved"])]
    else:
        places = [("acc", 1, w["accountant"]), ("note", 1, w["approved"]), ("amt", 1, w["receiver"])]
    r.add(signatures(places))
    person = w["received"] if receipt else w["paid"]
    cash = w["cash"] + ": {cashname}" if receipt else w["from_cash"] + " {cashname}"
    head = [
        cell("acc", title, span=5, bold=True, size=16, align="center"),
        cell("acc", "{vtype}", span=5, top=22, align="center", size=9),
        cell("acc", f'{w["no"]}: {{ach_num}}', span=2, top=44, bold=True),
        cell("note", f'{w["date"]}: {{date(ach_dat)}}', span=3, top=44, align="trailing"),
        shape("box", "amt", top=62, height=22),
        cell("note", f'{w["amount"]} ({w["riyals"]})', top=66, align="trailing"),
        cell("amt", value="ach_val", top=66, bold=True, size=11, format="amount", align="center"),
        cell("acc", f'{person}: {{person}}', span=5, top=94),
        shape("line", "acc", span=5, top=108),
        cell("acc", f'{w["sum"]}: ' + w["only"] % "ach_val", span=5, top=114, wrap=True),
        shape("line", "acc", span=5, top=144),
        cell("acc", cash, span=5, top=150, visible="ach_typ = 2 or ach_typ = 4"),
        cell("acc", f'{w["cheque"]} {{trim(ach_chqnum)}} {w["dated"]} {{date(ach_chqdat)}} {w["drawn"]} {{bank}}',
             span=5, top=150, visible="ach_typ = 3 or ach_typ = 5"),
        shape("line", "acc", span=5, top=164),
        cell("acc", f'{w["being"]}: {{vdesc}}', span=5, top=170),
        shape("line", "acc", span=5, top=184),
        cell("acc", f'{w["branch"]}: {{brname}}', span=2, top=190, size=8),
        cell("note", f'{w["serial"]}: {{ach_srl}}', span=3, top=190, size=8, align="trailing"),
        cell("acc", w["distribution"], span=5, top=212, bold=True),
    ] + caption_row(228, [("acc", 1, w["acc"], "leading"), ("name", 1, w["accname"], "leading"),
                          ("note", 1, w["note"], "leading"), ("amt", 1, w["amount"], "trailing")], span=5)
    r.add('  <group by="voucher" new-page="true">\n'
          + band("header", head, height=252) + "\n"
          + band("footer", [shape("line", "acc", span=5, top=0), cell("note", w["total"], top=3, bold=True),
                            cell("amt", value=f"sum({side})", top=3, bold=True)], height=22) + "\n"
          + "  </group>")
    r.add(detail([cell("acc", value="account"), cell("name", value="accname"),
                  cell("note", value="trim(acd_note)", span=2), cell("amt", value=side)], visible=f"{side} <> 0"))
    return r.text()


# ---------------------------------------------------------------- cheques

# The eight cheque forms: each a cheque book layout a bank prints, told apart by what it adds.
CHEQUE_FORMS = {
    1: {},                                          # the plain cheque: labels, frame, signature
    2: {"crossed": True},                           # crossed: account payee only
    3: {"counterfoil": True},                       # with its counterfoil on the leading side
    4: {"bilingual": True},                         # the sum in words in both languages
    5: {"preprinted": True},                        # values only, for the bank's printed cheque paper
    6: {"advice": True},                            # with a payment advice listing the accounts
    7: {"landscape": True, "crossed": True},        # a wide cheque on a page turned sideways
    8: {"copy": True},                              # the cheque and a copy for the files
}


def cheque_items(w, lang, form, top, grid):
    """One cheque from column `grid[0]` over the grid's columns, `top` points down the band."""
    first, span = grid
    start = int(first[1:])
    g = lambda k: f"g{start + k}"
    labels = not form.get("preprinted")
    items = []
    if labels:
        items.append(shape("box", first, span=span, top=top, height=190))
        items.append(cell(first, "{bank}", span=span - 3, top=top + 6, bold=True, size=11))
        items.append(cell(g(span - 3), f'{w["chq_no"]} {{trim(ach_chqnum)}}', span=3, top=top + 6, align="trailing"))
    items.append(cell(g(span - 3), (f'{w["date"]}: ' if labels else "") + "{date(ach_chqdat)}", span=3, top=top + 28,
                      align="trailing"))
    pay = f'{w["pay"]}: ' if labels else ""
    items.append(cell(first, pay + "{person}" + (f' {w["or_order"]}' if labels and w["or_order"] else ""),
                      span=span, top=top + 56, size=11))
    if labels:
        items.append(shape("line", first, span=span, top=top + 72))
    words_lang = "" if not form.get("bilingual") else ("'ar'" if lang == "ar" else "'en'")
    main_words = f"words(ach_val{', ' + words_lang if words_lang else ''})"
    items.append(cell(first, (f'{w["sum"]}: ' if labels else "") + w["only"].replace("words(%s)", main_words),
                      span=span - 3, top=top + 80, wrap=True))
    if form.get("bilingual"):
        # One line, not wrapped: a wrapped cell would take the report's direction, not its own.
        other, otherw = ("en", T["en"]) if lang == "ar" else ("ar", T["ar"])
        items.append(cell(first, otherw["only"].replace("words(%s)", f"words(ach_val, '{other}')"), span=span - 3,
                          top=top + 112,
                          align="trailing" if other == "ar" else "leading"))
    if labels:
        items.append(shape("box", g(span - 3), span=3, top=top + 80, height=22))
    items.append(cell(g(span - 3), "** {amount(ach_val)} **", span=3, top=top + 84, bold=True, align="center"))
    if labels:
        items.append(cell(g(span - 3), "{CompanyName}", span=3, top=top + 148, align="center", size=7))
        items.append(shape("line", g(span - 3), span=3, top=top + 164))
        items.append(cell(g(span - 3), w["signature"], span=3, top=top + 168, align="center", size=8))
    if form.get("crossed"):
        items.append(shape("line", first, span=2, top=top + 34))
        items.append(cell(first, w["payee_only"], span=2, top=top + 37, bold=True, size=8, align="center"))
        items.append(shape("line", first, span=2, top=top + 50))
    return items


def counterfoil_items(w, top):
    items = [shape("box", "g1", span=3, top=top, height=190),
             cell("g1", w["counterfoil"], span=3, top=top + 6, bold=True, align="center")]
    rows = [(w["chq_no"], "{trim(ach_chqnum)}"), (w["date"], "{date(ach_chqdat)}"), (w["to"], "{person}"),
            (w["amount"], "{amount(ach_val)}"), (w["for"], "{vdesc}"), (w["no"], "{ach_num}")]
    for i, (label, value) in enumerate(rows):
        items.append(cell("g1", f"{label}: {value}", span=3, top=top + 30 + i * 24, size=8))
    return items


def cheque(lang, number):
    w = T[lang]
    form = CHEQUE_FORMS[number]
    cols = [(f"g{i}", 10, "leading", "text") for i in range(1, 11)]
    # A cheque carries no print date or page number.
    r = Report(f'{w["chq_no"]} - {number}', lang, cols, landscape=form.get("landscape", False), standard_footer=False)
    if form.get("counterfoil"):
        head = counterfoil_items(w, 0) + cheque_items(w, lang, form, 0, ("g4", 7))
    else:
        head = cheque_items(w, lang, form, 0, ("g1", 10))
    height = 200
    if form.get("copy"):
        head += [shape("line", "g1", span=10, top=215)]
        head += cheque_items(w, lang, form, 230, ("g1", 10))
        head.append(cell("g1", w["copy"], span=10, top=230 + 130, bold=True, size=14, align="center"))
        height = 430
    if form.get("advice"):
        head += [cell("g1", f'{w["advice"]} - {w["no"]} {{ach_num}}', span=10, top=216, bold=True, size=12),
                 cell("g1", f'{w["for"]}: {{vdesc}}', span=10, top=236)]
        head += caption_row(256, [("g1", 2, w["acc"], "leading"), ("g3", 4, w["accname"], "leading"),
                                  ("g7", 2, w["note"], "leading"), ("g9", 2, w["amount"], "trailing")])
        height = 280
    r.add('  <group by="voucher" new-page="true">\n' + band("header", head, height=height) + "\n"
          + (band("footer", [shape("line", "g1", span=10, top=0), cell("g7", w["total"], span=2, top=3, bold=True),
                             cell("g9", value="sum(acd_dr)", span=2, top=3, bold=True, format="amount", align="trailing")],
                  height=22) + "\n" if form.get("advice") else "")
          + "  </group>")
    if form.get("advice"):
        r.add(detail([cell("g1", value="account", span=2), cell("g3", value="accname", span=4),
                      cell("g7", value="trim(acd_note)", span=2),
                      cell("g9", value="acd_dr", span=2, format="amount", align="trailing")], visible="acd_dr <> 0"))
    else:
        r.add('  <detail hidden="true"/>')
    return r.text()


def voucher_templates(lang):
    """File name -> template text, for one language."""
    files = {
        "QorAccJV.rpt": journal_like(lang, opening=False),
        "QorAccOpnVchr.rpt": journal_like(lang, opening=True),
        "QorAccRcptVchr.rpt": cash_voucher(lang, receipt=True),
        "QorAccPmntVchr.rpt": cash_voucher(lang, receipt=False),
    }
    for number in CHEQUE_FORMS:
        files[f"QorAccChqPV{number}.rpt"] = cheque(lang, number)
    return files
