#pragma once
// The windows' side of the account routines: what a routine refused is shown to the user here,
// in the box the program uses for it; each returns whether the routine succeeded.
#include "AccountRoutines.h"

class QLabel;
class QWidget;

// A number that is not one clears the name label and says so in a box without a title.
bool showAccountResult(QWidget* owner, const accounts::ParseResult& result, QLabel* nameLabel = nullptr);
// The names go into the label; an unknown account clears it and says so.
bool showAccountResult(QWidget* owner, const accounts::PathResult& result, QLabel* label);
// A refused check says why in an information box.
bool showAccountResult(QWidget* owner, const accounts::CheckResult& result);
