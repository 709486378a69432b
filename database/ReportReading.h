#pragma once
// Where reports read. With a read-only standby server in the settings, a report reads there
// when it answers and has replayed this program's last save (waited for a little while);
// otherwise, and always for the embedded file, it reads the book itself. Every write, and every
// read a write depends on, stays on the book's own connections.
#include "Store.h"

#include <memory>

class ReportReading {
public:
    explicit ReportReading(const QString& name) : m_name(name) {}

    void setConnectionText(const QString& connectionText);
    const QString& connectionText() const { return m_connectionText; }
    bool isSet() const { return bool(m_primary); }

    // The book itself.
    Connection& primary() { return *m_primary; }
    // The connection a report run reads through now.
    Connection& forReading();
    // Whether the last forReading chose the standby.
    bool readsStandby() const { return m_readsStandby; }

    // How long a run waits for the standby to replay the last save before it reads the book.
    static constexpr int ReplayWaitMs = 2000;

private:
    bool standbyHasReplayed();

    QString m_name;
    QString m_connectionText;
    std::unique_ptr<Connection> m_primary;
    std::unique_ptr<Connection> m_standby;
    bool m_readsStandby = false;
};
