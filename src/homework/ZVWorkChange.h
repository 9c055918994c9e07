#pragma once
#include <QObject>
#include <functional>

// A task's state changed at the school through this app: a quick correction, 批改全部, a
// deletion, a publish. The lists that show task states (云教学, 作业管理) stay loaded in stacks of
// their own while the teacher works on another screen; told of a change they did not show
// themselves, they take their lists as stale and load them again when they next come into view,
// rather than on every appearance.
class ZVWorkChange {
public:
    // by: the list that already shows the change, which need not load again; null for none.
    static void post(const QObject* by);
    // `stale` runs for every change that `owner` did not show itself; it goes with the owner.
    static void observe(QObject* owner, std::function<void()> stale);
};
