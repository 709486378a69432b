#pragma once
// The demo company's year so far: an opening voucher per branch, then journal vouchers, cash
// and cheque receipts and payments, written as the voucher windows write them.
#include <QStringList>

QStringList demoVoucherStatements();
