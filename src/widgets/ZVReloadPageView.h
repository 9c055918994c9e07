#pragma once
#include "ZVDefaultPageView.h"

#include <functional>

// What a screen lays where its content would be when loading it failed, so that the screen is
// not left blank with only the way back out: why (the text the toast said), "点击重新加载" under
// it, and a tap anywhere on it, down to the bottom of the screen, asks again. A screen keeps one
// and shows it again on each failure.
class ZVReloadPageView : public ZVDefaultPageView {
    Q_OBJECT
public:
    // `retry` runs on a tap; the page is laid only while a try is due, so it need not check.
    explicit ZVReloadPageView(std::function<void()> retry);
    // What the page offers under the reason; pages laid otherwise say it too.
    static QString tryAgainText() { return QStringLiteral("点击重新加载"); }

    // Lays the page saying `reason` in `host` from `top` to the host's bottom, over what the
    // host shows but under `cover` (tabs, a drop-down) when one is given.
    void showIn(ui::View* host, const QString& reason, double top, ui::View* cover = nullptr);
    // A new try is under way, or its content came: the page goes until the next failure.
    void dismiss();
    bool isShown() const { return superview() && !isHidden(); }

private:
    std::function<void()> m_retry;
};
