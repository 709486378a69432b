#pragma once
// Switches the keyboard to Arabic or US English when a field is entered, where the desktop
// allows it (X11 with both layouts configured); elsewhere it only remembers the request.
#include <optional>

namespace keyboard {

enum class Layout { Arabic, English };

void activate(Layout layout);
// The layout asked for last, whether or not the desktop could switch.
std::optional<Layout> lastRequested();
void forgetRequests();

} // namespace keyboard
