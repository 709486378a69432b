#pragma once
// The demo company's year so far: an opening voucher per branch, then journal vouchers, cash
// and cheque receipts and payments, each saved through the voucher store as its window saves it.
class Connection;

// Needs the demo company's chart and masters in place; throws StoreError when the store refuses
// a voucher.
void addDemoVouchers(Connection& connection);
