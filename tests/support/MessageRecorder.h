#pragma once
#include "Messages.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// Stands in for the message boxes: keeps every box shown and answers questions from a script.
class MessageRecorder : public MessageService {
public:
    enum class Kind { Information, Confirm, Plain, Error, SaveQuestion };
    struct Box {
        Kind kind;
        QString text;
        QPointer<QWidget> parent; // the window the box belongs to
    };

    MessageRecorder();           // installs itself
    ~MessageRecorder() override; // restores the real boxes

    void information(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    void plain(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    SaveAnswer askToSave(QWidget* parent, const QString& text) override;

    // Answers for the next questions, in order; without one a question is answered Yes.
    void answer(std::initializer_list<bool> answers) { m_answers.append(answers); }
    // Answers for the next "Save changes?" questions, in order; without one the work is discarded.
    void answerSave(const QList<SaveAnswer>& answers) { m_saveAnswers.append(answers); }

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const;
    QString lastText() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().text; }
    void clear() { m_boxes.clear(); }

private:
    QList<Box> m_boxes;
    QList<bool> m_answers;
    QList<SaveAnswer> m_saveAnswers;
};
