#pragma once
// Large data for benchmarks: vouchers of three branches with two lines each, over the demo chart.
class Connection;

// Adds vouchers until `lines` voucher lines exist (journal vouchers, balanced).
void generateVoucherLines(Connection& connection, int lines);
