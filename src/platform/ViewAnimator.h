#pragma once
#include "Geometry.h"

#include <QColor>
#include <QHash>
#include <QList>

namespace ui {

class View;

// Moves the presentation of views (what is painted) from where it was to the model value a
// View::animate block set, stepped on the Scheduler at about 60 Hz with an ease-in-out curve.
// The model changes at once, as on the phone; only the painting lags behind.
class ViewAnimator {
public:
    static ViewAnimator& shared();

    // Brackets the changes block of an animation; returns the group its tracks belong to.
    quint64 begin(double duration, double delay);
    void end();
    // True while a block with a duration runs: property changes then animate.
    static bool inAnimationBlock() { return s_animating; }

    // Called by the view after its model value changed from `old`.
    void frameChanged(View* v, const Rect& old);
    void alphaChanged(View* v, double old);
    void backgroundChanged(View* v, const QColor& old);

    // The painted values while tracks run (the model values otherwise).
    Rect presentedFrame(const View* v) const;
    double presentedAlpha(const View* v) const;
    QColor presentedBackground(const View* v) const;
    bool isMoving(const View* v) const;
    bool isFading(const View* v) const;

    // Runs the group's tracks to their end now (its completion is about to run).
    void finishGroup(quint64 group);
    // Paints the view where its model is now, ending every track it has (the completions of
    // their animations still run when due).
    void stop(View* v);
    void forget(const View* v);
    bool hasTracks() const { return !m_entries.isEmpty(); }

    static double ease(double t);
    static constexpr double kStep = 1.0 / 60.0;

private:
    ViewAnimator() = default;
    struct Track {
        bool active = false;
        quint64 group = 0;
        double start = 0;      // when the motion starts (after the delay)
        double duration = 0;
        double progress(double now) const;
    };
    struct Entry {
        Track frame, alpha, background;
        Rect fromFrame;
        double fromAlpha = 1;
        QColor fromBackground;
        Rect shownFrame;
        double shownAlpha = 1;
        QColor shownBackground;
    };
    struct Block {
        quint64 group;
        double duration;
        double delay;
    };
    Entry* entryFor(View* v);
    Track newTrack(const Block& b) const;
    void step();
    // Updates the shown values at `now`; drops finished tracks. False once nothing runs.
    bool advanceEntry(View* v, Entry& e, double now);
    void schedule();
    void release(View* v);

    static inline bool s_animating = false;
    QList<Block> m_blocks;
    QHash<View*, Entry> m_entries;
    quint64 m_nextGroup = 1;
    quint64 m_tick = 0;
    double m_tickDue = 0;
};

} // namespace ui
