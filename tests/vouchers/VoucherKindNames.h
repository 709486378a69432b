#pragma once
// The voucher kinds by the short names the voucher tests' rows use.
#include "VoucherKinds.h"

#include <QMetaType>

using WindowKind = const VoucherKind*;
namespace Kind {
constexpr WindowKind Journal = &voucherKinds::journal;
constexpr WindowKind Opening = &voucherKinds::opening;
constexpr WindowKind CashReceipt = &voucherKinds::cashReceipt;
constexpr WindowKind ChequeReceipt = &voucherKinds::chequeReceipt;
constexpr WindowKind CashPayment = &voucherKinds::cashPayment;
constexpr WindowKind ChequeIssue = &voucherKinds::chequeIssue;
} // namespace Kind

Q_DECLARE_METATYPE(const VoucherKind*)
