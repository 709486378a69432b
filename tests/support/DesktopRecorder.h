#pragma once
#include "DesktopService.h"

#include <QStringList>

// Stands in for the desktop: keeps every path asked to open and every file dialog shown, and
// answers as told.
class DesktopRecorder : public DesktopService {
public:
    DesktopRecorder() { installDesktopService(this); }
    ~DesktopRecorder() override { installDesktopService(nullptr); }

    bool open(const QString& path) override
    {
        m_opened << path;
        return m_succeeds;
    }

    QString pickFile(QWidget*, const QString& caption, const QString& filter) override
    {
        m_dialogs << caption + u'|' + filter;
        return m_picked;
    }

    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    void setPickedFile(const QString& path) { m_picked = path; } // empty: the dialog is cancelled
    const QStringList& opened() const { return m_opened; }
    const QStringList& dialogs() const { return m_dialogs; } // "caption|filter" of each

private:
    QStringList m_opened;
    QStringList m_dialogs;
    QString m_picked;
    bool m_succeeds = true;
};
