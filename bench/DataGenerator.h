#pragma once
// Large data for benchmarks: vouchers of three branches and six types with two lines each, over
// 200 accounts and four years (2016 to 2019).
class Connection;

// Adds vouchers until `lines` voucher lines exist (journal vouchers, balanced).
void generateVoucherLines(Connection& connection, int lines);
