#pragma once
#include "Color.h"
#include "TextView.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <gtest/gtest.h>

namespace zvtest {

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
