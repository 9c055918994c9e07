#include "Dispatch.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace platform::dispatch {

void main(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void global(std::function<void()> fn)
{
    QThreadPool::globalInstance()->start(std::move(fn));
}

void after(double seconds, std::function<void()> fn)
{
    Scheduler::shared().after(seconds, std::move(fn));
}

bool isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void waitForGlobal()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace platform::dispatch
