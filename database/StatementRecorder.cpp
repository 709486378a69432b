/*
 * Three file-scope variables hold the recorder's state for all callers. record hands each
 * statement to the observer first, then keeps it only while recording is on.
 */
#include "StatementRecorder.h"

namespace {
bool recording = false;
QStringList recorded;
std::function<void(const QString&)> observer;
} // namespace

void StatementRecorder::start()
{
    recorded.clear();
    recording = true;
}

void StatementRecorder::stop()
{
    recording = false;
}

void StatementRecorder::clear()
{
    recorded.clear();
}

bool StatementRecorder::isRecording()
{
    return recording;
}

QStringList StatementRecorder::statements()
{
    return recorded;
}

void StatementRecorder::setObserver(std::function<void(const QString&)> newObserver)
{
    observer = std::move(newObserver);
}

void StatementRecorder::record(const QString& statement)
{
    if (observer) {
        // A copy, so that the observer may remove itself.
        const auto current = observer;
        current(statement);
    }
    // stop keeps the list; only start and clear empty it.
    if (recording)
        recorded.append(statement);
}
