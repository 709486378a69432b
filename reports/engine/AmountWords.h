#pragma once
// An amount written out in words, as vouchers and cheques print it.
#include "Amount.h"

#include <QString>

// English: "One thousand two hundred fifty riyals and fifty halalas". Arabic:
// "ألف ومائتان وخمسون ريالاً وخمسون هللة", the riyal and the halala agreeing with their number
// (ريالان, ثلاثة ريالات, ثلاث هللات ...). An empty unit or subunit takes the riyal and the
// halala; English units take an "s" for any count but one; an Arabic unit the caller names is
// written as given after any number.
QString amountInWords(Amount amount, bool arabic, QString unit = {}, QString subunit = {});
