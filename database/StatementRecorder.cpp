#include "StatementRecorder.h"

namespace {
bool recording = false;
QStringList recorded;
}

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

void StatementRecorder::record(const QString& statement)
{
    if (recording)
        recorded.append(statement);
}
