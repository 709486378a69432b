/*
 * Records every message box call as a Box in m_boxes, in call order, and answers questions from
 * queued answers. The constructor installs the recorder as the message service and the destructor
 * uninstalls it, so one recorder lives for the span of a test, and boxes() or texts() read back
 * what was shown.
 */
#include "MessageRecorder.h"

MessageRecorder::MessageRecorder()
{
    installMessageService(this);
}

MessageRecorder::~MessageRecorder()
{
    installMessageService(nullptr);
}

void MessageRecorder::information(QWidget* parent, const QString& text)
{
    m_boxes.append({Kind::Information, text, parent});
}

bool MessageRecorder::confirm(QWidget* parent, const QString& text)
{
    m_boxes.append({Kind::Confirm, text, parent});
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
}

void MessageRecorder::plain(QWidget* parent, const QString& text)
{
    m_boxes.append({Kind::Plain, text, parent});
}

void MessageRecorder::error(QWidget* parent, const QString& text)
{
    m_boxes.append({Kind::Error, text, parent});
}

SaveAnswer MessageRecorder::askToSave(QWidget*, const QString& text)
{
    // askToSave is handed no parent here, so its Box keeps a null parent.
    m_boxes.append({Kind::SaveQuestion, text});
    return m_saveAnswers.isEmpty() ? SaveAnswer::Discard : m_saveAnswers.takeFirst();
}

QStringList MessageRecorder::texts() const
{
    QStringList all;
    for (const Box& box : m_boxes)
        all << box.text;
    return all;
}
