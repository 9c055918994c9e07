#pragma once
#include "RefCounted.h"
#include "ZVReloadPageView.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

namespace ui {
class View;
} // namespace ui

// The tries a screen makes to load what it shows from the school, so that a failed load never
// leaves it looking as if there were nothing: only the latest try's answer changes the screen;
// a try may show the busy message "加载中..." (screens without a pull-down spinner of their
// own), which its own answer takes away; a failure while nothing of it shows yet lays the page
// that says why and offers another try, and a new try or the content takes it away. A failed
// reload over content already shown leaves that content (the screen's toast tells of it).
class ZVContentLoad {
public:
    // `retry` runs on a tap on the failed page.
    explicit ZVContentLoad(std::function<void()> retry);
    ~ZVContentLoad();
    ZVContentLoad(const ZVContentLoad&) = delete;
    ZVContentLoad& operator=(const ZVContentLoad&) = delete;

    // A try starts: the failed page goes, and with `busyOn` the busy message shows on that view
    // until this try is answered. Returns the try's number.
    quint64 start(ui::View* busyOn = nullptr);
    // Try `seq` has been answered: its busy message goes. True when it is the latest try, the
    // only one whose answer may change the screen.
    bool answered(quint64 seq);
    // The latest try's number: what a later request (a next page) belongs to.
    quint64 latest() const { return m_seq; }

    // The content came and shows: the failed page goes, and a later failure leaves it shown.
    void shown();
    // What shows belongs to nothing asked any more (another textbook, a filter): the next
    // failure lays the page again.
    void forgetShown() { m_shown = false; }
    bool hasShown() const { return m_shown; }

    // The latest try failed saying `reason`: with nothing shown, the page lies in `host` from
    // `top` down, under `cover`, in the host's own colour over whatever the host holds (an
    // empty header). True when it was laid.
    bool failed(const QString& reason, ui::View* host, double top, ui::View* cover = nullptr);
    // The page is taken away until the next failure (the part it covered shows something else).
    void dismiss();
    ZVReloadPageView* page() const { return m_page.get(); }
    bool isFailedPageShown() const { return m_page && m_page->isShown(); }

private:
    std::shared_ptr<std::function<void()>> m_retry;
    ui::Strong<ZVReloadPageView> m_page;
    quint64 m_seq = 0;
    bool m_shown = false;
    // The view each try under way showed its busy message on.
    QHash<quint64, QPointer<ui::View>> m_busy;
};
