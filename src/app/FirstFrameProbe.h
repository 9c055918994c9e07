#pragma once
#include <QObject>
#include <functional>

// For the start-up benchmark: once a frame has been painted while `counts` says the screen
// wanted is up, writes "first-frame" on its own line to the standard output and ends the
// process at once. The benchmark times the process from its start to that line, so the probe
// must cost nothing before it: it only looks at paint events. The minimal window the app is
// compared with uses the same probe, so both are timed the same way.
class FirstFrameProbe : public QObject {
public:
    explicit FirstFrameProbe(std::function<bool()> counts, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_counts;
    bool m_seen = false;
};
