#pragma once
#include "Color.h"
#include "TextView.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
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
    // Types any text, ideographs included, one key event per character (the test library's
    // key clicks take ASCII only).
    void type(ui::TextView* view, const QString& text)
    {
        if (!view->isFirstResponder())
            h.tap(view);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch == u'\n' ? Qt::Key_Return : 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view->editor(), &press);
            QKeyEvent release(QEvent::KeyRelease, ch == u'\n' ? Qt::Key_Return : 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view->editor(), &release);
        }
        h.settle();
    }

    ScreenHarness h;
    ui::ViewController* vc = nullptr;
};

} // namespace zvtest
