/*
 * Remembers the last layout asked for and, on an X11 display, locks the keyboard to the XKB group
 * whose name matches it. The request is recorded even when no switch is possible, so it can be
 * read back later or cleared.
 */
#include "KeyboardLayouts.h"

#include <QGuiApplication>
#include <QString>

#include <X11/XKBlib.h>

namespace keyboard {

namespace {

// Set by every activate call before any display check, and emptied only by forgetRequests.
std::optional<Layout> requested;

// The XKB group whose name matches the layout, or -1 when it is not configured.
int groupOf(Display* display, Layout layout)
{
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return -1;
    int found = -1;
    // Group names are fetched fresh on each call, and the loop stops at the first match, so the
    // lowest matching group wins.
    if (XkbGetNames(display, XkbGroupNamesMask, keyboard) == Success && keyboard->names) {
        for (int group = 0; group < XkbNumKbdGroups && found < 0; ++group) {
            const Atom atom = keyboard->names->groups[group];
            if (atom == None)
                continue;
            char* raw = XGetAtomName(display, atom);
            const QString name = QString::fromUtf8(raw);
            XFree(raw);
            // English accepts names starting with "English (US)" or exactly "English", so another
            // English variant is passed over.
            const bool matches = layout == Layout::Arabic ? name.contains(QLatin1String("Arabic"))
                                                          : name.startsWith(QLatin1String("English (US)"))
                                                                || name == QLatin1String("English");
            if (matches)
                found = group;
        }
    }
    // Frees the description together with the names fetched into it.
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

} // namespace

void activate(Layout layout)
{
    requested = layout;
    // Without a Qt application, or outside X11, only the request is recorded.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    const int group = groupOf(x11->display(), layout);
    if (group >= 0)
        XkbLockGroup(x11->display(), XkbUseCoreKbd, unsigned(group));
}

std::optional<Layout> lastRequested()
{
    return requested;
}

void forgetRequests()
{
    requested.reset();
}

} // namespace keyboard
