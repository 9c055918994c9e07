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
        current() = this;
        m_previous = qInstallMessageHandler(collect);
    }
    ~WarningCollector()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    QStringList warnings() const
    {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    static WarningCollector*& current()
    {
        static WarningCollector* collector = nullptr;
        return collector;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        WarningCollector* c = current();
        if (type != QtWarningMsg || !c)
            return;
        QMutexLocker lock(&c->m_mutex);
        c->m_warnings.append(message);
    }

    mutable QMutex m_mutex;
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};

} // namespace devwire
