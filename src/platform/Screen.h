#pragma once
#include "Geometry.h"

namespace ui {

// The phone's screen: its size in points comes from ZARVO_SCREEN ("375x667" by default);
// tests set the size they need.
class Screen {
public:
    static Screen& mainScreen();
    Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    Size size() const { return m_size; }
    double scale() const { return 2.0; }
    void setSize(Size size) { m_size = size; }
    // Re-reads ZARVO_SCREEN.
    void reset();
    // The height of the status bar strip at the top of every screen.
    static constexpr double statusBarHeight = 20;

private:
    Screen();
    Size m_size;
};

} // namespace ui
