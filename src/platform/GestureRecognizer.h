#pragma once
#include "Geometry.h"
#include "RefCounted.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace ui {

class View;
class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer*) { return true; }
    // The touch point in window coordinates.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer*, Point) { return true; }
};

// A recognizer sees the touches of the view it is attached to and of every view inside it,
// before those views do. Attaching one that is attached, or detaching one that is not,
// changes nothing. Actions run on the main thread when the state changes.
class GestureRecognizer : public QObject, public RefCounted {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;

    using Action = std::function<void(GestureRecognizer*)>;
    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    void addTarget(Action action) { m_actions.push_back(std::move(action)); }
    void removeAllTargets() { m_actions.clear(); }
    View* view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouches; }
    void setCancelsTouchesInView(bool on) { m_cancelsTouches = on; }
    GestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GestureRecognizerDelegate* d) { m_delegate = d; }
    // Where the (last) touch is, in the coordinates of `view` (nullptr: the window).
    Point locationInView(const View* view) const;

    // Touch input in window coordinates, fed by the platform (and by tests directly).
    virtual void touchBegan(Point p, double time) = 0;
    virtual void touchMoved(Point p, double time) = 0;
    virtual void touchEnded(Point p, double time) = 0;
    virtual void touchCancelled();
    virtual bool isTap() const { return false; }
    // True while a recognized continuous gesture owns the touch; the control under it then
    // stops tracking.
    bool hasBegun() const { return m_state == State::Began || m_state == State::Changed; }

protected:
    void setState(State s);
    void reset() { m_state = State::Possible; }
    Point m_location;

private:
    friend class View;
    void setView(View* view) { m_view = view; }
    void lastReleased() override;

    std::vector<Action> m_actions;
    View* m_view = nullptr;
    GestureRecognizerDelegate* m_delegate = nullptr;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouches = true;
};

class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int n) { m_taps = std::max(1, n); }
    void touchBegan(Point p, double time) override;
    void touchMoved(Point p, double time) override;
    void touchEnded(Point p, double time) override;
    bool isTap() const override { return true; }

private:
    int m_taps = 1;
    int m_count = 0;
    double m_lastEnd = -1;
    Point m_start;
    bool m_tracking = false;
};

class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    using GestureRecognizer::GestureRecognizer;
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocityInView(const View* view) const;
    void touchBegan(Point p, double time) override;
    void touchMoved(Point p, double time) override;
    void touchEnded(Point p, double time) override;

private:
    Point m_start;
    Point m_velocity;
    double m_lastTime = 0;
    Point m_lastPoint;
    bool m_tracking = false;
};

class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(double seconds) { m_duration = seconds; }
    void touchBegan(Point p, double time) override;
    void touchMoved(Point p, double time) override;
    void touchEnded(Point p, double time) override;
    void touchCancelled() override;

private:
    void stopTimer();
    double m_duration = 0.5;
    quint64 m_timer = 0;
    Point m_start;
};

} // namespace ui
