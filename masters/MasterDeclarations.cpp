/*
 * Builds a MasterDeclaration from a table and a column prefix: the four column names are the
 * prefix plus a fixed suffix, and every other argument is copied as given, so the prefix "brn"
 * yields brn_key, brn_num, brn_arb and brn_eng.
 */
#include "MasterDeclarations.h"

MasterDeclaration masterDeclaration(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                                    const QString& table, const QString& prefix, const QString& numberError,
                                    const QString& nameError, const QString& voucherColumn, const QString& reportFile)
{
    MasterDeclaration declaration;
    declaration.objectName = objectName;
    declaration.englishCaption = englishCaption;
    declaration.arabicCaption = arabicCaption;
    declaration.table = table;
    // Only the key column is set by name here; the number, Arabic and English columns are read
    // back through methods in MasterWindow.cpp.
    declaration.keyColumn = prefix + QStringLiteral("_key");
    declaration.numberColumn = prefix + QStringLiteral("_num");
    declaration.arabicColumn = prefix + QStringLiteral("_arb");
    declaration.englishColumn = prefix + QStringLiteral("_eng");
    declaration.numberError = numberError;
    declaration.nameError = nameError;
    declaration.voucherColumn = voucherColumn;
    declaration.reportFile = reportFile;
    return declaration;
}
