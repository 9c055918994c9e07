#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace ui {

// Deletes objects whose last reference went away, at the next turn of the main loop (like an
// autorelease pool), so that code still running in them finishes first and an object taken
// again in between survives.
class ReleasePool : public QObject {
    Q_OBJECT
public:
    static ReleasePool& shared();
    // stillUnowned is asked at drain time; the object is deleted only when it answers true.
    void add(QObject* object, std::function<bool()> stillUnowned);
    // Runs the pending checks now (tests, shutdown).
    void drain();

private:
    ReleasePool() = default;
    struct Entry {
        QPointer<QObject> object;
        std::function<bool()> stillUnowned;
    };
    std::vector<Entry> m_pending;
    bool m_posted = false;
};

} // namespace ui
