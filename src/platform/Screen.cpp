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
    const QString spec = qEnvironmentVariable("ZARVO_SCREEN").trimmed().toLower();
    const auto parts = spec.split(u'x');
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const double w = parts[0].trimmed().toDouble(&okW), h = parts[1].trimmed().toDouble(&okH);
        if (okW && okH && w >= 100 && h >= 100 && w <= 4000 && h <= 4000)
            m_size = {w, h};
    }
}

} // namespace ui
