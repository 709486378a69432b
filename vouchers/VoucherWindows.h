#pragma once
// Puts the voucher windows on the main menu.
void registerVoucherWindows();
