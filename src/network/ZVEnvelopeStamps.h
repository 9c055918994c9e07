#pragma once
#include <QtGlobal>

#include <map>

// The times envelopes are stamped with. The school takes an envelope with the keys and the time
// of one it has applied for a repeat of that one, so no two envelopes of the process share a
// time, however fast they are made and wherever the phone's clock is set.
//
// An envelope is stamped with the clock's time or, when that is not later than the last stamp,
// a millisecond after the last stamp: envelopes made faster than the clock ticks run ahead of
// it and keep increasing, however far ahead. A clock set back (the phone's time corrected) is
// told by the clock's own earlier reading, never by how far the stamps ran ahead, and followed:
// stamps go on from its new time rather than from the later ones, which would stay ahead of the
// clock by all it was set back, and the school refuses an envelope a quarter of an hour away from
// its own time. The times stamped before stay taken: stamps that reach them pass over them.
class ZVEnvelopeStamps {
public:
    // A clock read more than this behind its reading of the envelope before was set back; less,
    // it was stepped by its own correction, and the stamps go on increasing.
    static constexpr qint64 kSetBackMs = 1000;
    // A taken time is remembered this long after it was stamped (by a clock no one sets). The
    // school takes an envelope within a quarter of an hour of its own time and keeps its answer
    // until a quarter of an hour after the envelope's time, so two envelopes of the same time
    // more than half an hour apart are never taken for each other.
    static constexpr qint64 kRememberMs = 60 * 60 * 1000;

    // The stamp of an envelope made while the phone's clock reads `clockMs` (milliseconds since
    // 1970) and the process's steady clock `steadyMs`.
    qint64 next(qint64 clockMs, qint64 steadyMs);
    // How many runs of consecutive times are taken (tests).
    size_t runs() const { return m_runs.size(); }

    // The process's stamp for an envelope made now, by ZVCommonMethod::nowSeconds(); safe from
    // any thread.
    static qint64 stamp();

private:
    struct Run {
        qint64 last = 0;
        qint64 stampedAt = 0;   // by the steady clock, when its latest time was stamped
    };
    void forgetOld(qint64 steadyMs);

    std::map<qint64, Run> m_runs;   // by first time; runs neither overlap nor touch
    bool m_any = false;
    qint64 m_lastClock = 0;
    qint64 m_lastStamp = 0;
    qint64 m_forgotAt = 0;
};
