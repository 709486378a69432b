#!/usr/bin/env python3
"""Writes the report templates of the master lists, the chart and the vouchers into templates/Reps*/.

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
        for file, text in voucher_templates(lang).items():
            with open(os.path.join(path, file), "w", encoding="utf-8") as out:
                out.write(text)


if __name__ == "__main__":
    main()
