#pragma once
// Puts the voucher windows, and the window closing the books up to a date, on the main menu.
void registerVoucherWindows();
