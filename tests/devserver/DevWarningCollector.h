#pragma once
// The warnings Qt is given while a collector lives, from any thread (the server answers on its own).
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace devwire {

class WarningCollector {
public:
    WarningCollector()
    {
        {
            QMutexLocker lock(&mutex());
            current() = this;
        }
        m_previous = qInstallMessageHandler(collect);
    }
    ~WarningCollector()
    {
        qInstallMessageHandler(m_previous);
        // A server thread may be inside collect() still: it holds the lock while it appends, so
        // once the pointer is cleared under it no thread touches this collector again.
        QMutexLocker lock(&mutex());
        current() = nullptr;
    }
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    QStringList warnings() const
    {
        QMutexLocker lock(&mutex());
        return m_warnings;
    }

private:
    // One lock for the pointer and the list it leads to, outliving every collector.
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    static WarningCollector*& current()
    {
        static WarningCollector* collector = nullptr;
        return collector;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtWarningMsg)
            return;
        QMutexLocker lock(&mutex());
        if (WarningCollector* c = current())
            c->m_warnings.append(message);
    }

    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};

} // namespace devwire
