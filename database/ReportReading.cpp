#include "ReportReading.h"

#include <QDeadlineTimer>
#include <QThread>

void ReportReading::setConnectionText(const QString& connectionText)
{
    m_connectionText = connectionText;
    const ConnectionSettings settings = ConnectionSettings::fromText(connectionText);
    m_primary = std::make_unique<Connection>(m_name);
    m_primary->setConnectionText(connectionText);
    m_standby.reset();
    const ConnectionSettings standby = settings.standbySettings();
    if (standby.engine == ConnectionSettings::Server) {
        m_standby = std::make_unique<Connection>(m_name + QStringLiteral("-standby"));
        m_standby->setConnectionText(standby.text());
    }
}

Connection& ReportReading::forReading()
{
    m_readsStandby = m_standby && standbyHasReplayed();
    return m_readsStandby ? *m_standby : *m_primary;
}

// A standby that does not answer, or lags behind this program's last save for longer than the
// wait, is passed over for this run; the next run asks it again.
bool ReportReading::standbyHasReplayed()
{
    const QString written = Connection::lastWritePosition();
    try {
        QSqlDatabase standby = m_standby->database();
        const QDeadlineTimer deadline(ReplayWaitMs);
        while (!m_standby->dialect().hasReplayed(standby, written)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    } catch (const StoreError&) {
        m_standby->close();
        return false;
    }
}
