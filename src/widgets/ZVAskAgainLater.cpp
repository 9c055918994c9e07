/*
 * Waits kLostRetryDelay seconds, then runs ask if the screen is visible or outOfView if it is not.
 * The shared flag is cleared first, so either callback may schedule again.
 */
#include "ZVAskAgainLater.h"

#include "Dispatch.h"
#include "ViewController.h"

ZVAskAgainLater::ZVAskAgainLater(ui::ViewController* screen) : m_screen(screen) { }

void ZVAskAgainLater::schedule(std::function<void()> ask, std::function<void()> outOfView)
{
    if (*m_scheduled)
        return;
    *m_scheduled = true;
    platform::dispatch::after(kLostRetryDelay, [screen = m_screen, scheduled = m_scheduled, ask = std::move(ask),
                                                outOfView = std::move(outOfView)] {
        *scheduled = false;
        // A screen destroyed meanwhile runs neither callback.
        if (!screen)
            return;
        if (screen->isVisible()) {
            if (ask)
                ask();
        } else if (outOfView) {
            outOfView();
        }
    });
}
