#pragma once
#include <QStringList>

#include <functional>

// Keeps the statements run through any connection, word for word as the windows composed
// them. Off unless a test turns it on.
class StatementRecorder {
public:
    static void start(); // clears and starts recording
    static void stop();
    static void clear();
    static bool isRecording();
    static QStringList statements();
    static void record(const QString& statement);
    // Sees each statement just before it runs, recording or not: a test that must act between
    // two statements of a window (as another running copy would) does it here.
    static void setObserver(std::function<void(const QString&)> observer);
};
