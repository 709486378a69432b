#!/usr/bin/env python3
"""Writes the report templates into templates/Reps*/: the master lists, the chart, the journal
voucher, statement of account and balance confirmation reports, the trial balances and the
profit and loss statement.

A = Arabic (right to left), E = English; 1 = standard layout, 2 = custom layout.
Run it after changing a layout here; the generated files are kept in the repository.
"""
import os
from xml.sax.saxutils import quoteattr, escape

from voucher_templates import voucher_templates

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates")


def column(name, caption, width, align="leading", fmt="text"):
    return f'    <column name="{name}" caption={quoteattr(caption)} width="{width}" align="{align}" format="{fmt}"/>'


def cell(col, value=None, text=None, **extra):
    attrs = f'column="{col}"'
    if value is not None:
        attrs += f" value={quoteattr(value)}"
    if text is not None:
        attrs += f" text={quoteattr(text)}"
    for key, val in extra.items():
        attrs += f" {key}={quoteattr(str(val))}"
    return f"    <cell {attrs}/>"


def report(title, rtl, source, order, columns, detail, summary, computed=(), landscape=False, header=()):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<report title={quoteattr(title)} direction="{"rtl" if rtl else "ltr"}" '
             f'orientation="{"landscape" if landscape else "portrait"}">']
    if computed:
        lines.append(f'  <source name="{source}" order={quoteattr(order)}>')
        for name, sql in computed:
            lines.append(f'    <computed name="{name}" sql={quoteattr(sql)}/>')
        lines.append("  </source>")
    else:
        lines.append(f'  <source name="{source}" order={quoteattr(order)}/>')
    if header:
        lines.append("  <header>")
        lines += [f"    <line>{escape(h)}</line>" for h in header]
        lines.append("  </header>")
    lines.append("  <columns>")
    lines += columns
    lines.append("  </columns>")
    lines.append("  <detail>")
    lines += detail
    lines.append("  </detail>")
    lines.append("  <summary>")
    lines += summary
    lines.append("  </summary>")
    lines.append("</report>")
    return "\n".join(lines) + "\n"


WORDS = {
    "en": {"no": "No.", "arb": "Arabic Name", "eng": "English Name", "acc": "Account", "count": "Number of records: {count()}",
           "name": "Name"},
    "ar": {"no": "الرقم", "arb": "الاسم العربي", "eng": "الاسم الانجليزي", "acc": "الحساب", "count": "عدد السجلات: {count()}",
           "name": "الاسم"},
}

MASTERS = [
    # file, table, prefix, English title, Arabic title, has account
    ("QorBranches.rpt", "QorBranches", "brn", "Branches", "الفروع", False),
    ("QorBanks.rpt", "QorAccBanks", "bnk", "Banks", "البنوك", True),
    ("QorCashTypes.rpt", "QorAccCashTypes", "cas", "Cash Types", "انواع النقدية", True),
    ("QorAccDescr.rpt", "QorAccDescr", "des", "Descriptions", "البيان", False),
]


def master(lang, custom, table, prefix, title, with_account):
    w = WORDS[lang]
    rtl = lang == "ar"
    own_name = f"{prefix}_arb" if rtl else f"{prefix}_eng"
    if custom:
        # The custom layout: number and the name in the report's own language, with the account.
        cols = [column("num", w["no"], 12, "center", "integer"), column("name", w["name"], 60)]
        det = [cell("num", f"{prefix}_num"), cell("name", own_name)]
        if with_account:
            cols.append(column("acc", w["acc"], 28, "leading"))
            det.append(cell("acc", f"{prefix}_acc"))
        summ = [cell("name", text=w["count"], span=len(cols) - 1)]
        return report(title, rtl, table, f"{prefix}_num", cols, det, summ)
    cols = [column("num", w["no"], 10, "center", "integer")]
    det = [cell("num", f"{prefix}_num")]
    first, second = (("arb", "eng") if rtl else ("eng", "arb"))
    name_width = 38 if with_account else 45
    for which in (first, second):
        cols.append(column(which, w[which], name_width))
        det.append(cell(which, f"{prefix}_{which}"))
    if with_account:
        cols.append(column("acc", w["acc"], 18, "leading"))
        det.append(cell("acc", f"{prefix}_acc"))
    summ = [cell(first, text=w["count"], span=len(cols) - 1)]
    return report(title, rtl, table, f"{prefix}_num", cols, det, summ)


def pad4(expr):
    # The last four characters, spelled so that every engine takes it (no negative start).
    padded = f"'0000' || {expr}"
    return f"substr({padded}, length({padded}) - 3)"


CHART_COMPUTED = [
    ("lvl", "CASE WHEN L4_num <> 0 THEN 6 WHEN L3_num <> 0 THEN 5 WHEN L2_num <> 0 THEN 4 "
            "WHEN L1_num % 1000 = 0 THEN 1 WHEN L1_num % 100 = 0 THEN 2 ELSE 3 END"),
    ("code", f"CASE WHEN L4_num <> 0 THEN {pad4('L4_num')} WHEN L3_num <> 0 THEN {pad4('L3_num')} "
             f"WHEN L2_num <> 0 THEN {pad4('L2_num')} ELSE L1_num END"),
    ("fullnum", "L1_num || '-' || L2_num || '-' || L3_num || '-' || L4_num"),
    ("name_eng", "trim(CASE WHEN L4_num <> 0 THEN L4_eng WHEN L3_num <> 0 THEN L3_eng "
                 "WHEN L2_num <> 0 THEN L2_eng ELSE L1_eng END)"),
    ("name_arb", "trim(CASE WHEN L4_num <> 0 THEN L4_arb WHEN L3_num <> 0 THEN L3_arb "
                 "WHEN L2_num <> 0 THEN L2_arb ELSE L1_arb END)"),
]


def chart(lang, custom):
    rtl = lang == "ar"
    en = not rtl
    acctype = "(SELECT acc_typ FROM QorAccounts a WHERE a.acc_key = vwQorAccTree.acc_key)"
    kind_sql = (f"CASE {acctype} WHEN 1 THEN 'Summary' ELSE 'Detail' END" if en
                else f"CASE {acctype} WHEN 1 THEN 'إجمالي' ELSE 'تحليلي' END")
    name = "name_arb" if rtl else "name_eng"
    other = "name_eng" if rtl else "name_arb"
    title = "Chart of Accounts" if en else "الدليل المحاسبي"
    cols = [column("code", "Code" if en else "الرمز", 22, "leading"),
            column("name", "Account Name" if en else "اسم الحساب", 40 if not custom else 52),
            column("full", "Account Number" if en else "رقم الحساب", 18, "leading")]
    det = [cell("code", "code", indent="lvl - 1"), cell("name", name, indent="lvl - 1"), cell("full", "fullnum")]
    if custom:
        cols.append(column("kind", "Type" if en else "النوع", 10, "center"))
        det.append(cell("kind", "kind"))
    else:
        cols.append(column("other", "Arabic Name" if en else "الاسم الانجليزي", 30))
        det.append(cell("other", other))
        cols.append(column("lvl", "Level" if en else "المستوى", 7, "center", "integer"))
        det.append(cell("lvl", "lvl"))
        cols.append(column("kind", "Type" if en else "النوع", 10, "center"))
        det.append(cell("kind", "kind"))
    summ = [cell("code", text=("Number of accounts: {count()}" if en else "عدد الحسابات: {count()}"), span=3)]
    return report(title, rtl, "vwQorAccTree", "acc_key", cols, det, summ, computed=CHART_COMPUTED + [("kind", kind_sql)],
                  landscape=not custom)


# ---------------------------------------------------------------- vouchers and accounts
# The journal voucher listing and summary, the statement of account and the balance
# confirmation read the voucher lines joined with their headers.

VIEW = "vwQorAccTransHedDet"
# The lines summed per account, branch and day, which the database keeps: a report that shows
# only totals by account reads it instead of the lines whenever its sums allow.
DAY_TOTALS = '    <totals view="vwQorAccDayTotals" summed="acd_dr, acd_cr" lines="adb_lines"/>'
ACCOUNT_SQL = "acd_L1 || '-' || acd_L2 || '-' || acd_L3 || '-' || acd_L4"
BLANK_ZERO = {"blank-zero": "true"}


def side(lang):
    return "arb" if lang == "ar" else "eng"


def account_name_sql(lang):
    return (f"(SELECT trim(f.acc_{side(lang)}) FROM vwQorAccFullAcc f WHERE f.acc_L1 = {VIEW}.acd_L1"
            f" AND f.acc_L2 = {VIEW}.acd_L2 AND f.acc_L3 = {VIEW}.acd_L3 AND f.acc_L4 = {VIEW}.acd_L4)")


def branch_name_sql(lang):
    return f"(SELECT trim(brn_{side(lang)}) FROM QorBranches WHERE brn_num = {VIEW}.ach_brn)"


def type_name_sql(lang):
    return f"(SELECT trim(vtp_{side(lang)}) FROM QorAccVchrTypes WHERE vtp_num = {VIEW}.ach_typ)"


def voucher_text_sql(lang):
    return f"trim(coalesce(ach_des{side(lang)}, ''))"


def line_note_sql(lang):
    # A line without a note of its own says what its voucher says.
    return f"CASE WHEN trim(coalesce(acd_note, '')) <> '' THEN trim(acd_note) ELSE {voucher_text_sql(lang)} END"


VOUCHER_WORDS = {
    "en": {"listing": "Journal Vouchers", "summary": "Summary of Journal Vouchers", "statement": "Statement of Account",
           "letter": "Balance Confirmation",
           "acc": "Account", "name": "Account Name", "note": "Description", "dr": "Debit", "cr": "Credit",
           "bal": "Balance", "date": "Date", "vch": "Voucher", "srl": "Serial", "num": "No.",
           "period": "From {date(frdate)} to {date(todate)}", "period_so": "From {date(frDate)} to {date(toDate)}",
           "voucher": "{typename} No. {ach_num}    {branchname}    Serial {ach_srl}    {date(ach_dat)}",
           "vtotal": "Total of voucher {ach_num}", "total": "Grand total",
           "branch": "Branch {ach_brn}  {branchname}", "btotal": "Total of branch {ach_brn}",
           "typetotal": "Total of {typename}",
           "account": "Account {account}  {accname}", "continued": "Account {account}  {accname}  (continued)",
           "forward": "Balance brought forward", "closing": "Closing balance"},
    "ar": {"listing": "قيود اليومية", "summary": "ملخص قيود اليومية", "statement": "كشف حساب",
           "letter": "مصادقة على الرصيد",
           "acc": "الحساب", "name": "اسم الحساب", "note": "البيان", "dr": "مدين", "cr": "دائن",
           "bal": "الرصيد", "date": "التاريخ", "vch": "السند", "srl": "التسلسل", "num": "الرقم",
           "period": "من {date(frdate)} الى {date(todate)}", "period_so": "من {date(frDate)} الى {date(toDate)}",
           "voucher": "{typename} رقم {ach_num}    {branchname}    تسلسل {ach_srl}    {date(ach_dat)}",
           "vtotal": "مجموع السند {ach_num}", "total": "المجموع العام",
           "branch": "الفرع {ach_brn}  {branchname}", "btotal": "مجموع الفرع {ach_brn}",
           "typetotal": "مجموع {typename}",
           "account": "الحساب {account}  {accname}", "continued": "الحساب {account}  {accname}  - تابع",
           "forward": "رصيد منقول", "closing": "الرصيد الختامي"},
}


def element(tag, items, **attrs):
    """An element of a template with its attributes (dashes written as underscores) and children."""
    extra = "".join(f" {key.replace('_', '-')}={quoteattr(str(val))}" for key, val in attrs.items())
    if not items:
        return [f"  <{tag}{extra}/>"]
    return [f"  <{tag}{extra}>"] + ["  " + item for item in items] + [f"  </{tag}>"]


def voucher_report(lang, title, order, computed, cols, body, parameters=(), totals=False, **report_attrs):
    rtl = lang == "ar"
    extra = "".join(f" {key.replace('_', '-')}={quoteattr(str(val))}" for key, val in report_attrs.items())
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<report title={quoteattr(title)} direction="{"rtl" if rtl else "ltr"}" orientation="portrait"{extra}>',
             f'  <source name="{VIEW}" order={quoteattr(order)}>']
    lines += [f'    <computed name="{name}" sql={quoteattr(sql)}/>' for name, sql in computed]
    if totals:
        lines.append(DAY_TOTALS)
    lines.append("  </source>")
    lines += [f'  <parameter name="{name}" type="date"/>' for name in parameters]
    lines += cols
    lines += body
    lines.append("</report>")
    return "\n".join(lines) + "\n"


def group(by, bands, **attrs):
    extra = "".join(f" {key.replace('_', '-')}={quoteattr(str(val))}" for key, val in attrs.items())
    return [f"  <group by={quoteattr(by)}{extra}>"] + ["  " + line for line in bands] + ["  </group>"]


def journal_listing(lang):
    """Each voucher with its lines, account numbers and names; voucher and grand totals."""
    w = VOUCHER_WORDS[lang]
    cols = element("columns", [column("acc", w["acc"], 16), column("name", w["name"], 28), column("note", w["note"], 28),
                               column("dr", w["dr"], 14, "trailing", "amount"),
                               column("cr", w["cr"], 14, "trailing", "amount")])
    voucher = group("ach_key",
                    element("header", [cell("acc", text=w["voucher"], span=5, bold="true", top=1),
                                       cell("acc", "vtext", span=5, top=17)], height=34)
                    + element("footer", [cell("note", text=w["vtotal"]), cell("dr", "sum(acd_dr)", bold="true"),
                                         cell("cr", "sum(acd_cr)", bold="true")]))
    # A click on a line names its voucher and serial: the attachment opens from there.
    detail = element("detail", [cell("acc", "account"), cell("name", "accname"), cell("note", "acd_note"),
                                cell("dr", "acd_dr", **BLANK_ZERO), cell("cr", "acd_cr", **BLANK_ZERO)],
                     fields="ach_brn ach_typ ach_num ach_srl")
    summary = element("summary", [cell("note", text=w["total"], bold="true"), cell("dr", "sum(acd_dr)", bold="true"),
                                  cell("cr", "sum(acd_cr)", bold="true")])
    computed = [("account", ACCOUNT_SQL), ("accname", account_name_sql(lang)), ("typename", type_name_sql(lang)),
                ("branchname", branch_name_sql(lang)), ("vtext", voucher_text_sql(lang))]
    return voucher_report(lang, w["listing"], "ach_dat, ach_brn, ach_typ, ach_num, acd_lne", computed, cols,
                          voucher + detail + summary)


def journal_summary(lang):
    """One line per voucher under its branch and type, with their totals."""
    w = VOUCHER_WORDS[lang]
    cols = element("columns", [column("num", w["num"], 9, "center", "integer"),
                               column("srl", w["srl"], 9, "center", "integer"), column("date", w["date"], 13, "center"),
                               column("note", w["note"], 41), column("dr", w["dr"], 14, "trailing", "amount"),
                               column("cr", w["cr"], 14, "trailing", "amount")])
    amounts = [cell("dr", "sum(acd_dr)"), cell("cr", "sum(acd_cr)")]
    # Branch, type and number are group levels 1 to 3: a click on a voucher's line hands its
    # three keys over as the group values.
    groups = (group("ach_brn", element("header", [cell("num", text=w["branch"], span=4, bold="true", align="leading")])
                    + element("footer", [cell("note", text=w["btotal"], bold="true")] + amounts))
              + group("ach_typ", element("header", [cell("num", text="{typename}", span=4, bold="true", align="leading")])
                      + element("footer", [cell("note", text=w["typetotal"])] + amounts))
              + group("ach_num", element("header", [cell("num", "ach_num"), cell("srl", "ach_srl"),
                                                    cell("date", "date(ach_dat)"), cell("note", "vtext")] + amounts)))
    page_header = element("page-header", [cell("num", text=w["period"], span=6)])
    summary = element("summary", [cell("note", text=w["total"], bold="true"), cell("dr", "sum(acd_dr)", bold="true"),
                                  cell("cr", "sum(acd_cr)", bold="true")])
    computed = [("typename", type_name_sql(lang)), ("branchname", branch_name_sql(lang)),
                ("vtext", voucher_text_sql(lang))]
    return voucher_report(lang, w["summary"], "ach_brn, ach_typ, ach_num", computed, cols,
                          page_header + groups + element("detail", [], hidden="true") + summary,
                          parameters=("frdate", "todate"))


def statement(lang):
    """Per account: the balance brought forward from before frDate, the lines of the period
    with a running balance, the closing balance."""
    w = VOUCHER_WORDS[lang]
    cols = element("columns", [column("date", w["date"], 11, "center"), column("vch", w["vch"], 21),
                               column("note", w["note"], 26), column("dr", w["dr"], 14, "trailing", "amount"),
                               column("cr", w["cr"], 14, "trailing", "amount"),
                               column("bal", w["bal"], 15, "trailing", "amount")])
    before, within = "ach_dat < frDate", "ach_dat >= frDate"
    page_header = element("page-header", [cell("date", text=w["period_so"], span=6)])
    running = [f'  <running name="balance" value="acd_dr - acd_cr" if={quoteattr(within)} reset="account"'
               f' seed={quoteattr(f"sum(acd_dr - acd_cr if {before})")}/>']
    account = group("account",
                    element("header", [cell("date", text=w["account"], span=6, bold="true", align="leading", top=1),
                                       cell("note", text=w["forward"], top=18),
                                       cell("bal", f"sum(acd_dr - acd_cr if {before})", top=18)], height=34)
                    + element("continued", [cell("date", text=w["continued"], span=6, bold="true", align="leading")])
                    + element("footer", [cell("note", text=w["closing"], bold="true"),
                                         cell("dr", f"sum(acd_dr if {within})", bold="true", **BLANK_ZERO),
                                         cell("cr", f"sum(acd_cr if {within})", bold="true", **BLANK_ZERO),
                                         cell("bal", "sum(acd_dr - acd_cr)", bold="true")]),
                    new_page="true")
    # A click on a line names its voucher (branch, type, number) and its serial.
    detail = element("detail", [cell("date", "date(ach_dat)"), cell("vch", "voucher"), cell("note", "note"),
                                cell("dr", "acd_dr", **BLANK_ZERO), cell("cr", "acd_cr", **BLANK_ZERO),
                                cell("bal", "balance")],
                     visible=within, fields="ach_brn ach_typ ach_num ach_srl")
    computed = [("account", ACCOUNT_SQL), ("accname", account_name_sql(lang)),
                ("voucher", f"{type_name_sql(lang)} || ' ' || ach_num"), ("note", line_note_sql(lang))]
    return voucher_report(lang, w["statement"], "acd_L1, acd_L2, acd_L3, acd_L4, ach_dat, ach_brn, ach_typ, ach_num, acd_lne",
                          computed, cols, page_header + running + account + detail, parameters=("frDate", "toDate"),
                          totals=True)


LETTER_WORDS = {
    "en": {
        "to": "To: {accname}",
        "ref": "Account No. {account}",
        "dated": "Date: {date(PrintDate)}",
        "subject": "Subject: Confirmation of balance",
        "body": "Dear Sirs, for the audit of our accounts please confirm the balance of your account with us. "
                "According to our books, the balance of account {account} on {date(toDate)} was "
                "{amount(abs(sum(acd_dr - acd_cr)))} {if sum(acd_dr - acd_cr) >= 0 then 'in our favour (debit)' "
                "else 'in your favour (credit)'}. Please sign the reply below and return it to us; if the balance "
                "does not agree with your records, please state your balance and the items that make up the difference.",
        "regards": "Yours faithfully,",
        "sign": "Accountant",
        "slip": "Reply",
        "reply": "We confirm that the balance of our account {account} with {CompanyName} on {date(toDate)} was "
                 "{amount(abs(sum(acd_dr - acd_cr)))} {if sum(acd_dr - acd_cr) >= 0 then 'debit' else 'credit'}.",
        "agree": "□  The balance is correct.",
        "disagree": "□  The balance is not correct; our balance is ........................ (details attached).",
        "name": "Name and signature",
        "stamp": "Stamp",
        "reply_date": "Date",
    },
    "ar": {
        "to": "السادة: {accname}",
        "ref": "رقم الحساب {account}",
        "dated": "التاريخ: {date(PrintDate)}",
        "subject": "الموضوع: مصادقة على الرصيد",
        "body": "تحية طيبة وبعد، لأغراض تدقيق حساباتنا نرجو التكرم بالمصادقة على رصيد حسابكم لدينا. "
                "يظهر رصيد الحساب رقم {account} في دفاترنا بتاريخ {date(toDate)} بمبلغ "
                "{amount(abs(sum(acd_dr - acd_cr)))} {if sum(acd_dr - acd_cr) >= 0 then 'مدين لصالحنا' else 'دائن لصالحكم'}. "
                "نرجو توقيع الرد أدناه وإعادته إلينا، وإن لم يطابق الرصيد سجلاتكم فنرجو بيان رصيدكم والبنود التي تكون الفرق.",
        "regards": "وتفضلوا بقبول فائق الاحترام،",
        "sign": "المحاسب",
        "slip": "الرد",
        "reply": "نؤكد أن رصيد حسابنا رقم {account} لدى {CompanyName} بتاريخ {date(toDate)} هو "
                 "{amount(abs(sum(acd_dr - acd_cr)))} {if sum(acd_dr - acd_cr) >= 0 then 'مدين' else 'دائن'}.",
        "agree": "□  الرصيد صحيح.",
        "disagree": "□  الرصيد غير صحيح، ورصيدنا هو ........................ ومرفق التفاصيل.",
        "name": "الاسم والتوقيع",
        "stamp": "الختم",
        "reply_date": "التاريخ",
    },
}


def balance_confirmation(lang):
    """One letter per account stating its balance at toDate, with a reply slip below."""
    w = LETTER_WORDS[lang]
    cols = element("columns", [column("a", "", 34), column("b", "", 33), column("c", "", 33)], captions="false",
                   rules="false")
    page_header = element("page-header", [cell("a", text="{CompanyName}", span=3, bold="true", size="13",
                                               align="center")], height=30)
    body = [cell("a", text=w["dated"], span=3, align="trailing", top=1),
            cell("a", text=w["to"], span=3, top=20, bold="true"),
            cell("a", text=w["ref"], span=3, top=36),
            cell("a", text=w["subject"], span=3, top=60, bold="true"),
            cell("a", text=w["body"], span=3, top=84, wrap="true", align="justify"),
            cell("a", text=w["regards"], span=3, top=170),
            cell("c", text=w["sign"], top=214, align="center")]
    shapes = ['  <line column="c" top="210"/>', '  <line column="a" span="3" top="250"/>']
    slip = [cell("a", text=w["slip"], span=3, top=262, bold="true", align="center"),
            cell("a", text=w["reply"], span=3, top=286, wrap="true", align="justify"),
            cell("a", text=w["agree"], span=3, top=330),
            cell("a", text=w["disagree"], span=3, top=350),
            cell("a", text=w["name"], top=404, align="center"),
            cell("b", text=w["stamp"], top=404, align="center"),
            cell("c", text=w["reply_date"], top=404, align="center")]
    slip_lines = ['  <line column="a" top="400"/>', '  <line column="b" top="400"/>', '  <line column="c" top="400"/>']
    letter = group("account", element("header", body + shapes + slip + slip_lines, height=420), new_page="true")
    computed = [("account", ACCOUNT_SQL), ("accname", account_name_sql(lang))]
    return voucher_report(lang, VOUCHER_WORDS[lang]["letter"], "acd_L1, acd_L2, acd_L3, acd_L4", computed, cols,
                          page_header + letter + element("detail", [], hidden="true"), parameters=("frDate", "toDate"),
                          totals=True, standard_header="false", standard_footer="false")


VOUCHER_REPORTS = {
    "QorAccJV.rpt": journal_listing,
    "QorAccRepJVsSum.rpt": journal_summary,
    "QorAccRepSOAcc.rpt": statement,
    "QorAccRepBalConf.rpt": balance_confirmation,
}


# ---------------------------------------------------------------- the audit trail
# One line per logged write: when, who, from which copy of the program, what (the table written
# named in the report's language, the action, the key) and a voucher's lines and totals before
# and after. A click on a voucher's line opens the voucher (its branch, type and number).

AUDIT_WORDS = {
    "en": {"title": "Audit Trail", "date": "Date", "time": "Time", "user": "User", "copy": "Program copy",
           "record": "Record", "action": "Action", "key": "Key", "ln0": "Lines", "ln1": "Lines after",
           "dr0": "Debit before", "cr0": "Credit before", "dr1": "Debit after", "cr1": "Credit after",
           "tables": {"QorAccTransHed": "Voucher", "QorBranches": "Branch", "QorAccBanks": "Bank",
                      "QorAccCashTypes": "Cash type", "QorAccDescr": "Description"},
           "account": "Account",
           "actions": {"add": "Added", "edit": "Changed", "delete": "Deleted", "serial": "New serial"}},
    "ar": {"title": "سجل التدقيق", "date": "التاريخ", "time": "الوقت", "user": "المستخدم", "copy": "نسخة البرنامج",
           "record": "السجل", "action": "العملية", "key": "المفتاح", "ln0": "السطور", "ln1": "السطور بعد",
           "dr0": "مدين قبل", "cr0": "دائن قبل", "dr1": "مدين بعد", "cr1": "دائن بعد",
           "tables": {"QorAccTransHed": "سند", "QorBranches": "فرع", "QorAccBanks": "بنك",
                      "QorAccCashTypes": "نوع نقدية", "QorAccDescr": "بيان"},
           "account": "حساب",
           "actions": {"add": "إضافة", "edit": "تعديل", "delete": "حذف", "serial": "تسلسل جديد"}},
}


def words_case(column, words, otherwise):
    """A CASE naming each stored word of `column` in the report's language."""
    whens = " ".join(f"WHEN '{stored}' THEN '{shown}'" for stored, shown in words.items())
    return f"CASE trim({column}) {whens} ELSE {otherwise} END"


def audit_trail(lang):
    w = AUDIT_WORDS[lang]
    cols = element("columns", [column("date", w["date"], 8, "center"), column("time", w["time"], 7, "center"),
                               column("user", w["user"], 8), column("copy", w["copy"], 10),
                               column("record", w["record"], 9), column("action", w["action"], 7),
                               column("key", w["key"], 11), column("ln0", w["ln0"], 4, "center", "integer"),
                               column("ln1", w["ln1"], 4, "center", "integer"),
                               column("dr0", w["dr0"], 8, "trailing", "amount"),
                               column("cr0", w["cr0"], 8, "trailing", "amount"),
                               column("dr1", w["dr1"], 8, "trailing", "amount"),
                               column("cr1", w["cr1"], 8, "trailing", "amount")])
    computed = [("recordname", words_case("aud_tbl", w["tables"], f"'{w['account']}'")),
                ("actionname", words_case("aud_act", w["actions"], "trim(aud_act)")),
                ("who", "trim(aud_usr)"), ("copy", "trim(aud_prg)"), ("keytext", "trim(aud_key)")]
    detail = element("detail", [cell("date", "date(aud_dat)"), cell("time", "aud_tim"), cell("user", "who"),
                                cell("copy", "copy"), cell("record", "recordname"), cell("action", "actionname"),
                                cell("key", "keytext"), cell("ln0", "aud_ln0"), cell("ln1", "aud_ln1"),
                                cell("dr0", "aud_dr0"), cell("cr0", "aud_cr0"), cell("dr1", "aud_dr1"),
                                cell("cr1", "aud_cr1")],
                     fields="ach_brn ach_typ ach_num")
    page_header = element("page-header", [cell("date", text=VOUCHER_WORDS[lang]["period"], span=13)])
    summary = element("summary", [cell("date", text=WORDS[lang]["count"], span=6, bold="true")])
    rtl = lang == "ar"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<report title={quoteattr(w["title"])} direction="{"rtl" if rtl else "ltr"}" orientation="landscape">',
             '  <source name="vwQorAudit" order="aud_seq">']
    lines += [f'    <computed name="{name}" sql={quoteattr(sql)}/>' for name, sql in computed]
    lines.append("  </source>")
    lines += [f'  <parameter name="{name}" type="date"/>' for name in ("frdate", "todate")]
    lines += cols + page_header + detail + summary
    lines.append("</report>")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- account reports
# The trial balances and the profit and loss statement group their lines by the nine levels a
# drill-down clause names, from the outside in; the cost-centre levels (acd_C1 ... acd_C3) are
# grouped on but never shown.

GROUP_LEVELS = ["acd_lvl1", "acd_lvl2", "acd_L1", "acd_L2", "acd_L3", "acd_L4", "acd_C1", "acd_C2", "acd_C3"]
def level_name_sql(level, lang):
    """The name of the account a group of `level` (1 ... 6) stands for, from the chart."""
    suffix = "arb" if lang == "ar" else "eng"
    col = lambda c: f"{VIEW}.{c}"
    if level <= 3:
        return f"(SELECT trim(L1_{suffix}) FROM QorAccL1 WHERE L1_num = {col(GROUP_LEVELS[level - 1])})"
    if level == 4:
        return (f"(SELECT trim(L2_{suffix}) FROM QorAccL2 WHERE L2_L1 = {col('acd_L1')} AND L2_num = {col('acd_L2')})")
    if level == 5:
        return (f"(SELECT trim(L3_{suffix}) FROM QorAccL3 WHERE L3_L1 = {col('acd_L1')} AND L3_L2 = {col('acd_L2')}"
                f" AND L3_num = {col('acd_L3')})")
    return (f"(SELECT trim(L4_{suffix}) FROM QorAccL4 WHERE L4_L1 = {col('acd_L1')} AND L4_L2 = {col('acd_L2')}"
            f" AND L4_L3 = {col('acd_L3')} AND L4_num = {col('acd_L4')})")


# The account number a group of `level` shows: the level's own code down to level 3, then the
# full number as far as the level reaches.
LEVEL_NUMBER = ["{acd_lvl1}", "{acd_lvl2}", "{acd_L1}", "{acd_L1}-{acd_L2}", "{acd_L1}-{acd_L2}-{acd_L3}",
                "{acd_L1}-{acd_L2}-{acd_L3}-{acd_L4}"]


def level_stands_alone(level):
    """A group prints only where it is an account of its own: a level-2 or level-3 code equal
    to its parent's, and a later part that is 0, add nothing to the line above."""
    if level == 1:
        return ""
    if level <= 3:
        return f"{GROUP_LEVELS[level - 1]} <> {GROUP_LEVELS[level - 2]}"
    return f"{GROUP_LEVELS[level - 1]} <> 0"


def account_computed(lang):
    return [(f"name{level}", level_name_sql(level, lang)) for level in range(1, 7)]


def xml_attr(value):
    return quoteattr(str(value))


def band_cell(col, value=None, text=None, **extra):
    return "  " + cell(col, value, text, **extra)


def account_report(title, rtl, columns, parameters, header_lines, runnings, group_band, footer_band, summary,
                   computed, landscape):
    """A report over the voucher lines grouped by the nine levels, its detail hidden (the
    database sums each account's lines)."""
    order = ", ".join(GROUP_LEVELS)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<report title={xml_attr(title)} direction="{"rtl" if rtl else "ltr"}" '
             f'orientation="{"landscape" if landscape else "portrait"}">',
             f'  <source name="{VIEW}" order="{order}">']
    lines += [f"    <computed name={xml_attr(name)} sql={xml_attr(sql)}/>" for name, sql in computed]
    lines.append(DAY_TOTALS)
    lines.append("  </source>")
    lines += [f'  <parameter name="{name}" type="{kind}" default="{default}"/>' for name, kind, default in parameters]
    lines.append("  <header>")
    lines += [f"    <line>{escape(h)}</line>" for h in header_lines]
    lines.append("  </header>")
    lines.append("  <columns>")
    lines += columns
    lines.append("  </columns>")
    lines += [f"  <running name={xml_attr(name)} per={xml_attr(per)} value={xml_attr(value)}/>"
              for name, per, value in runnings]
    for level, by in enumerate(GROUP_LEVELS, start=1):
        lines.append(f'  <group by="{by}">')
        if level <= 6:
            visible, cells = group_band(level)
            lines.append(f"    <header visible={xml_attr(visible)}>" if visible else "    <header>")
            lines += ["  " + c for c in cells]
            lines.append("    </header>")
            footer = footer_band(level)
            if footer:
                visible, cells = footer
                lines.append(f"    <footer visible={xml_attr(visible)}>" if visible else "    <footer>")
                lines += ["  " + c for c in cells]
                lines.append("    </footer>")
        lines.append("  </group>")
    lines.append('  <detail hidden="true"/>')
    lines.append("  <summary>")
    lines += summary
    lines.append("  </summary>")
    lines.append("</report>")
    return "\n".join(lines) + "\n"


ACCOUNT_WORDS = {
    "en": {"tb1": "Trial Balance", "tb2": "Trial Balance", "pl": "Profit and Loss Statement",
           "period": "For the period from {frDate} to {toDate}", "upto": "Balances up to {toDate}, movements from {frDate}",
           "acc": "Account", "name": "Account Name", "odr": "Opening Dr", "ocr": "Opening Cr", "open": "Opening",
           "mdr": "Debit", "mcr": "Credit", "cdr": "Closing Dr", "ccr": "Closing Cr", "amount": "Amount",
           "total": "Total", "totalof": "Total {name1}", "revenues": "Total Revenues", "expenses": "Total Expenses",
           "profit": "Net Profit for the Period", "loss": "Net Loss for the Period"},
    "ar": {"tb1": "ميزان المراجعة", "tb2": "ميزان المراجعة", "pl": "قائمة الدخل",
           "period": "عن الفترة من {frDate} إلى {toDate}", "upto": "الأرصدة حتى {toDate} والحركة من {frDate}",
           "acc": "الحساب", "name": "اسم الحساب", "odr": "افتتاحي مدين", "ocr": "افتتاحي دائن", "open": "الرصيد الافتتاحي",
           "mdr": "مدين", "mcr": "دائن", "cdr": "الرصيد مدين", "ccr": "الرصيد دائن", "amount": "المبلغ",
           "total": "الإجمالي", "totalof": "إجمالي {name1}", "revenues": "إجمالي الإيرادات", "expenses": "إجمالي المصروفات",
           "profit": "صافي الربح للفترة", "loss": "صافي الخسارة للفترة"},
}

# Three sums a line, two of them on a date condition: the opening balance is what the closing
# balance was before the period's movements.
PERIOD_DR = "sum(acd_dr if ach_dat >= frDate)"
PERIOD_CR = "sum(acd_cr if ach_dat >= frDate)"
CLOSING = "sum(acd_dr - acd_cr)"
OPENING = f"({CLOSING} - {PERIOD_DR} + {PERIOD_CR})"
TB_PARAMETERS = [("frDate", "date", ""), ("toDate", "date", ""), ("grplvl", "number", "6"), ("No0Bal", "number", "0")]


def heading_style(level):
    return {"bold": "true"} if level <= 2 else {}


def trial_balance(lang, version):
    """Version 1 splits the opening, the period's movement and the closing balance into debit
    and credit; version 2, which the profit and loss statement drills into, shows the opening
    balance as one signed figure beside the period's debits and credits."""
    w = ACCOUNT_WORDS[lang]
    rtl = lang == "ar"
    amount = lambda name, caption: column(name, caption, 13, "trailing", "amount")
    cols = [column("acc", w["acc"], 17), column("name", w["name"], 34 if version == 1 else 40)]
    if version == 1:
        cols += [amount("odr", w["odr"]), amount("ocr", w["ocr"])]
    else:
        cols += [amount("open", w["open"])]
    cols += [amount("mdr", w["mdr"]), amount("mcr", w["mcr"]), amount("cdr", w["cdr"]), amount("ccr", w["ccr"])]
    figures = {"odr": f"max({OPENING}, 0)", "ocr": f"max(-{OPENING}, 0)", "open": OPENING, "mdr": PERIOD_DR,
               "mcr": PERIOD_CR, "cdr": f"max({CLOSING}, 0)", "ccr": f"max(-{CLOSING}, 0)"}
    shown = ["odr", "ocr"] if version == 1 else ["open"]
    shown += ["mdr", "mcr", "cdr", "ccr"]

    def group_band(level):
        alone = level_stands_alone(level)
        visible = f"grplvl >= {level}{' and ' + alone if alone else ''} and (No0Bal = 0 or {CLOSING} <> 0)"
        style = heading_style(level)
        cells = [cell("acc", text=LEVEL_NUMBER[level - 1], **style),
                 cell("name", f"name{level}", indent=str(level - 1), **style)]
        cells += [cell(c, figures[c], **{"blank-zero": "true"}, **style) for c in shown]
        return visible, cells

    # Each account (a level-6 group) adds its balances once to the totals, shown or not; the
    # debit and credit totals agree whenever the lines selected balance.
    runnings = [(f"{c}T", "acd_L4", figures[c]) for c in shown]
    summary = [cell("acc", text=w["total"], span=2, bold="true")]
    summary += [cell(c, f"{c}T", bold="true") for c in shown]
    title = w["tb1"] if version == 1 else w["tb2"]
    return account_report(title, rtl, cols, TB_PARAMETERS, [w["upto"]], runnings, group_band, lambda level: None,
                          summary, account_computed(lang), landscape=True)


def profit_and_loss(lang):
    """Revenues (the 3000s) and expenses (the 4000s) of the period, each group's figure on its
    heading, each side's total, and the net profit or loss."""
    w = ACCOUNT_WORDS[lang]
    rtl = lang == "ar"
    cols = [column("acc", w["acc"], 20), column("name", w["name"], 50), column("amount", w["amount"], 18, "trailing", "amount")]
    net = "sum(acd_cr - acd_dr)"
    # A revenue is credited, an expense debited: each shows as a positive figure.
    figure = f"if acd_lvl1 = 3000 then {net} else -{net}"

    def group_band(level):
        style = heading_style(level)
        cells = [cell("acc", text=LEVEL_NUMBER[level - 1], **style),
                 cell("name", f"name{level}", indent=str(level - 1), **style),
                 cell("amount", figure, **style)]
        return level_stands_alone(level), cells

    def footer_band(level):
        if level != 1:
            return None
        text = "{if acd_lvl1 = 3000 then '%s' else '%s'}" % (w["revenues"], w["expenses"])
        return "", [cell("name", text=text, bold="true"), cell("amount", figure, bold="true")]

    # Each side's total is added up from its level-1 group, so the database sums one term a line.
    runnings = [("revenuesT", "acd_lvl1", f"if acd_lvl1 = 3000 then {net} else 0"),
                ("expensesT", "acd_lvl1", f"if acd_lvl1 = 3000 then 0 else -{net}")]
    revenues, expenses = "revenuesT", "expensesT"
    summary = [cell("name", text=w["revenues"]), cell("amount", revenues),
               cell("name", text=w["expenses"], top="18"), cell("amount", expenses, top="18"),
               cell("name", text=w["profit"], top="40", bold="true", visible="revenuesT >= expensesT"),
               cell("name", text=w["loss"], top="40", bold="true", visible="revenuesT < expensesT"),
               cell("amount", f"abs(revenuesT - expensesT)", top="40", bold="true")]
    return account_report(w["pl"], rtl, cols, [("frDate", "date", ""), ("toDate", "date", "")], [w["period"]], runnings,
                          group_band, footer_band, summary, account_computed(lang), landscape=False)


def account_reports(lang):
    return {"QorAccRepTrlBal1.rpt": trial_balance(lang, 1), "QorAccRepTrlBal2.rpt": trial_balance(lang, 2),
            "QorAccRepPrfLoss.rpt": profit_and_loss(lang)}


def main():
    for folder, lang, custom in (("RepsE1", "en", False), ("RepsE2", "en", True),
                                 ("RepsA1", "ar", False), ("RepsA2", "ar", True)):
        path = os.path.join(ROOT, folder)
        os.makedirs(path, exist_ok=True)
        for file, table, prefix, title_en, title_ar, with_account in MASTERS:
            text = master(lang, custom, table, prefix, title_en if lang == "en" else title_ar, with_account)
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(text)
        with open(os.path.join(path, "QorAccChart.rpt"), "w", encoding="utf-8") as out:
            out.write(chart(lang, custom))
        # The custom folders hold the same voucher reports until a custom layout is drawn.
        for file, make in VOUCHER_REPORTS.items():
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(make(lang))
        for file, text in voucher_templates(lang).items():
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(text)
        with open(os.path.join(path, "QorAudit.rpt"), "w", encoding="utf-8") as out:
            out.write(audit_trail(lang))
        for file, text in account_reports(lang).items():
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(text)


if __name__ == "__main__":
    main()
