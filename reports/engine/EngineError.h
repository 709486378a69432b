#pragma once
#include <QString>

#include <stdexcept>

// An error of the report engine (template, formula, parameter); the standard error box
// shows its text.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
