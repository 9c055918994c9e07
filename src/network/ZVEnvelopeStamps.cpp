#include "ZVEnvelopeStamps.h"

#include "ZVCommonMethod.h"

#include <chrono>
#include <iterator>
#include <mutex>

namespace {
// Runs are looked over for old ones once a minute rather than at every stamp.
constexpr qint64 kForgetEveryMs = 60 * 1000;
} // namespace

qint64 ZVEnvelopeStamps::next(qint64 clockMs, qint64 steadyMs)
{
    forgetOld(steadyMs);
    const bool setBack = m_any && m_lastClock - clockMs > kSetBackMs;
    qint64 time = !m_any || setBack ? clockMs : std::max(clockMs, m_lastStamp + 1);
    // Past every run the time falls in: runs never touch, so the one after a run starts beyond
    // its end and is met by the next turn.
    auto after = m_runs.upper_bound(time);
    while (after != m_runs.begin() && std::prev(after)->second.last >= time) {
        time = std::prev(after)->second.last + 1;
        after = m_runs.upper_bound(time);
    }
    // Joined to the run that ends just before it and to the one that starts just after it.
    auto before = after == m_runs.begin() ? m_runs.end() : std::prev(after);
    if (before != m_runs.end() && before->second.last == time - 1) {
        before->second = {time, steadyMs};
    } else {
        before = m_runs.emplace_hint(after, time, Run{time, steadyMs});
    }
    if (after != m_runs.end() && after->first == time + 1) {
        before->second.last = after->second.last;
        m_runs.erase(after);
    }
    m_any = true;
    m_lastClock = clockMs;
    m_lastStamp = time;
    return time;
}

void ZVEnvelopeStamps::forgetOld(qint64 steadyMs)
{
    if (m_any && steadyMs - m_forgotAt < kForgetEveryMs)
        return;
    m_forgotAt = steadyMs;
    std::erase_if(m_runs, [&](const auto& run) { return steadyMs - run.second.stampedAt > kRememberMs; });
}

qint64 ZVEnvelopeStamps::stamp()
{
    static std::mutex mutex;
    static ZVEnvelopeStamps stamps;
    const std::lock_guard lock(mutex);
    using namespace std::chrono;
    const qint64 steady = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return stamps.next(ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds()), steady);
}
