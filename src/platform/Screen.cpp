/*
 * Holds the one main screen's size: 375 by 667 points by default, or the size from ZARVO_SCREEN
 * when both of its sides parse and lie between 100 and 4000 points.
 */
#include "Screen.h"

#include <QString>

namespace ui {

Screen& Screen::mainScreen()
{
    static Screen screen;
    return screen;
}

Screen::Screen() { reset(); }

void Screen::reset()
{
    m_size = {375, 667};
    // Trimmed and lower-cased first, so " 1280X800 " reads as 1280 by 800.
    const QString spec = qEnvironmentVariable("ZARVO_SCREEN").trimmed().toLower();
    if (spec.isEmpty())
        return;
    const auto parts = spec.split(u'x');
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const double w = parts[0].trimmed().toDouble(&okW), h = parts[1].trimmed().toDouble(&okH);
        if (okW && okH && w >= 100 && h >= 100 && w <= 4000 && h <= 4000) {
            m_size = {w, h};
            return;
        }
    }
    qWarning("ZARVO_SCREEN is not WxH with sides from 100 to 4000 points; using 375x667");
}

} // namespace ui
