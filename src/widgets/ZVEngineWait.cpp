/*
 * Holds a record tap while the speech engine is not started or starting, and runs it when the
 * engine reports ready.
 */
#include "ZVEngineWait.h"

#include "View.h"
#include "ZVHUD.h"
#include "ZVSoundDevice.h"
#include "ZVSpeechEngineHolder.h"

#include <QPointer>

bool ZVEngineWait::holdTap(ZVSpeechEngineHolder& holder, QObject* owner, ui::View* view, std::function<void()> record)
{
    const int status = holder.engineStatus();
    // Any other status returns false, and the caller records at once.
    if (status != ZVSpeechEngineHolder::kStatusNotStarted && status != ZVSpeechEngineHolder::kStatusStarting)
        return false;
    // A second tap while waiting is swallowed.
    if (m_waiting || !ZVSoundDevice::canRecord(view))
        return true;
    m_waiting = true;
    ZVHUD::showMessage(QStringLiteral("录音引擎准备中..."), view);
    QPointer<ui::View> shown(view);
    const auto done = [this, shown, record = std::move(record)](bool ready) {
        // Only the first callback, ready or failed, acts.
        if (!m_waiting)
            return;
        m_waiting = false;
        // The view may be gone by then.
        if (shown)
            ZVHUD::hideHUDForView(shown);
        if (ready)
            record();
    };
    holder.whenPrepared(
        owner, [done] { done(true); }, [done] { done(false); });
    return true;
}
