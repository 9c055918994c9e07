#pragma once
#include "Color.h"
#include "TextView.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace zvtest {

// The bounding box, in points, of what a picture paints (pixels at least a quarter opaque):
// the shape a view or image is drawn at.
inline QRectF paintedBox(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) >= 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    const double dpr = picture.devicePixelRatio();
    return QRectF(left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr);
}

// A plain white screen in a phone-sized window, for widgets that screens lay over themselves.
class WidgetScreen : public ::testing::Test {
protected:
    explicit WidgetScreen(ui::Size size = {320, 568}) : h(size) {}
    void SetUp() override
    {
        vc = new ui::ViewController();
        h.open(vc);
        vc->view()->setBackgroundColor(ui::colors::white());
    }
    ui::View* screenView() { return vc->view(); }
    // Types any text, ideographs included, one key event per character.
    void type(ui::TextView* view, const QString& text) { h.typeText(view, text); }

    ScreenHarness h;
    ui::ViewController* vc = nullptr;
};

} // namespace zvtest
