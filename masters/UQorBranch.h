#pragma once
#include "MasterWindow.h"

// Branches: number, Arabic name, English name.
class TFQorBranch : public TMasterWindow {
    Q_OBJECT
public:
    explicit TFQorBranch(QWidget* parent = nullptr);
};
