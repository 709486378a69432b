#pragma once
#include "MasterWindow.h"

// A master table whose columns are prefix_key, prefix_num, prefix_arb and prefix_eng.
MasterDeclaration masterDeclaration(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                                    const QString& table, const QString& prefix, const QString& numberError,
                                    const QString& nameError, const QString& voucherColumn, const QString& reportFile);
