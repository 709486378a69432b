#!/usr/bin/env python3
"""Writes the report templates of the master lists, the chart, the trial balances and the profit
and loss statement into templates/Reps*/.

A = Arabic (right to left), E = English; 1 = standard layout, 2 = custom layout.
Run it after changing a layout here; the generated files are kept in the repository.
"""
import os
from xml.sax.saxutils import quoteattr, escape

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
    return f"substr('0000' || {expr}, -4)"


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


# ---------------------------------------------------------------- account reports
# The trial balances and the profit and loss statement group their lines by the nine levels a
# drill-down clause names, from the outside in; the cost-centre levels (acd_C1 ... acd_C3) are
# grouped on but never shown.

GROUP_LEVELS = ["acd_lvl1", "acd_lvl2", "acd_L1", "acd_L2", "acd_L3", "acd_L4", "acd_C1", "acd_C2", "acd_C3"]
VIEW = "vwQorAccTransHedDet"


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

OPENING = "sum(acd_dr - acd_cr if ach_dat < frDate)"
PERIOD_DR = "sum(acd_dr if ach_dat >= frDate)"
PERIOD_CR = "sum(acd_cr if ach_dat >= frDate)"
CLOSING = "sum(acd_dr - acd_cr)"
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
        cells = [cell("acc", text=LEVEL_NUMBER[level - 1], indent=str(min(level - 1, 5)), **style),
                 cell("name", f"name{level}", **style)]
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
        cells = [cell("acc", text=LEVEL_NUMBER[level - 1], indent=str(min(level - 1, 5)), **style),
                 cell("name", f"name{level}", **style),
                 cell("amount", figure, **style)]
        return level_stands_alone(level), cells

    def footer_band(level):
        if level != 1:
            return None
        text = "{if acd_lvl1 = 3000 then '%s' else '%s'}" % (w["revenues"], w["expenses"])
        return "", [cell("name", text=text, bold="true"), cell("amount", figure, bold="true")]

    revenues = "sum(acd_cr - acd_dr if acd_lvl1 = 3000)"
    expenses = "sum(acd_dr - acd_cr if acd_lvl1 <> 3000)"
    summary = [cell("name", text=w["revenues"]), cell("amount", revenues),
               cell("name", text=w["expenses"], top="14"), cell("amount", expenses, top="14"),
               cell("name", text=w["profit"], top="30", bold="true", visible=f"{net} >= 0"),
               cell("name", text=w["loss"], top="30", bold="true", visible=f"{net} < 0"),
               cell("amount", f"abs({net})", top="30", bold="true")]
    return account_report(w["pl"], rtl, cols, [("frDate", "date", ""), ("toDate", "date", "")], [w["period"]], [],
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
        for file, text in account_reports(lang).items():
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(text)


if __name__ == "__main__":
    main()
