/*
 * Turns the outcome an account routine returns into what the user sees: a refusal's message goes
 * into a box, any label it affects is cleared, and each overload returns whether the routine
 * succeeded.
 */
#include "AccountMessages.h"

#include "Messages.h"

#include <QLabel>

bool showAccountResult(QWidget* owner, const accounts::ParseResult& result, QLabel* nameLabel)
{
    // Any other status returns at once with no message.
    if (result.status != accounts::Parse::NotNumeric)
        return result.ok();
    if (nameLabel)
        nameLabel->clear();
    messages().plain(owner, result.message);
    return false;
}

bool showAccountResult(QWidget* owner, const accounts::PathResult& result, QLabel* label)
{
    if (result.found) {
        if (label)
            label->setText(result.names);
        return true;
    }
    if (label)
        label->clear();
    messages().information(owner, result.message);
    return false;
}

bool showAccountResult(QWidget* owner, const accounts::CheckResult& result)
{
    if (!result.ok)
        messages().information(owner, result.message);
    return result.ok;
}
