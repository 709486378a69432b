#pragma once
#include "MasterWindow.h"

// Standard descriptions that vouchers pick instead of typing a narration.
class TFQorDescr : public TMasterWindow {
    Q_OBJECT
public:
    explicit TFQorDescr(QWidget* parent = nullptr);
};
