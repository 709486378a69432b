#pragma once
#include "DesktopService.h"

#include <QStringList>

// Stands in for the desktop: keeps every path asked to open and answers as told.
class DesktopRecorder : public DesktopService {
public:
    DesktopRecorder() { installDesktopService(this); }
    ~DesktopRecorder() override { installDesktopService(nullptr); }

    bool open(const QString& path) override
    {
        m_opened << path;
        return m_succeeds;
    }

    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
    bool m_succeeds = true;
};
