#pragma once
// An amount written out in words, as vouchers and cheques print it.
#include "Amount.h"

#include <QString>

// English: "One thousand two hundred fifty riyals and fifty halalas". Arabic:
// "ألف ومائتان وخمسون ريال وخمسون هللة". An empty unit or subunit takes the riyal and the
// halala; English units take an "s" for any count but one.
QString amountInWords(Amount amount, bool arabic, QString unit = {}, QString subunit = {});
