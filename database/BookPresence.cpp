#include "BookPresence.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BookPresence::BookPresence(const QString& bookFile) : m_path(presenceFileOf(bookFile))
{
    m_descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

BookPresence::~BookPresence()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString BookPresence::presenceFileOf(const QString& bookFile)
{
    return bookFile + QStringLiteral(".presence");
}

bool BookPresence::share(int waitMs)
{
    if (m_descriptor < 0)
        return false;
    const QDeadlineTimer deadline(waitMs);
    while (::flock(m_descriptor, LOCK_SH | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    m_alone = false;
    return true;
}

// flock() converts the lock this descriptor holds; another copy's shared lock refuses it. A
// refused conversion has let go of the shared lock already (the system drops it first), so it
// is taken again.
bool BookPresence::tryAlone()
{
    if (m_descriptor < 0)
        return false;
    m_alone = ::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!m_alone)
        share(1000);
    return m_alone;
}
