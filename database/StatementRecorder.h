#pragma once
#include <QStringList>

// Keeps the statements run through any connection, word for word as the windows composed
// them. Off unless a test turns it on.
class StatementRecorder {
public:
    static void start();       // clears and starts recording
    static void stop();
    static void clear();
    static bool isRecording();
    static QStringList statements();
    static void record(const QString& statement);
};
