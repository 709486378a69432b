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

// A parameter the template does not declare, or a value its kind refuses: the caller's mistake,
// not the template's.
class ParameterError : public EngineError {
public:
    using EngineError::EngineError;
};

// A template's or formula's own text quoted in a message, cut short so that a huge one still
// gives a readable box.
inline QString quotedInMessage(const QString& text)
{
    constexpr int Longest = 120;
    return text.size() <= Longest ? text : text.left(Longest - 20) + QStringLiteral(" \u2026 ") + text.right(19);
}
