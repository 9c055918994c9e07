/*
 * Numbers each load so that only the newest answer changes the screen. start() raises the latest
 * number and drops an earlier failure page; when busy messages are on and nothing has shown yet,
 * it also puts up the HUD and marks the number as waiting. answered() takes down only that
 * number's HUD and reports whether the number is still the latest. accepted() marks the content
 * shown or hands its reason to failed().
 */
#include "ZVLearnLoad.h"

#include "ZVHUD.h"
#include "ZVReloadPageView.h"

ZVLearnLoad::ZVLearnLoad() = default;
ZVLearnLoad::~ZVLearnLoad() = default;

void ZVLearnLoad::setUp(ui::View* view, ui::View* host, double top, std::function<void()> retry, ui::View* cover)
{
    m_view = view;
    m_host = host;
    m_top = top;
    m_retry = std::move(retry);
    m_cover = cover;
}

quint64 ZVLearnLoad::start()
{
    const quint64 request = ++m_latest;
    if (m_page)
        m_page->dismiss();
    if (m_busy && !m_shown && m_view) {
        ZVHUD::showMessage(m_busyText, m_view);
        m_waiting.insert(request);
    }
    return request;
}

bool ZVLearnLoad::answered(quint64 request)
{
    if (m_waiting.remove(request) && m_view)
        ZVHUD::hideHUDForView(m_view);
    return request == m_latest;
}

bool ZVLearnLoad::accepted(const ZVBaseHTTPResult& result, const QString& fallback)
{
    if (result.isSuccess()) {
        shown();
        return true;
    }
    failed(result.message.isEmpty() ? fallback : result.message);
    return false;
}

void ZVLearnLoad::failed(const QString& reason)
{
    if (m_toasts && m_view)
        ZVHUD::showError(reason, m_view);
    // What shows already stays; only a screen that would be left blank gets the page.
    if (m_shown || !m_host)
        return;
    if (!m_page) {
        // The page is made once and reused. The tap reads m_retry when it happens, so the retry of
        // a later setUp is the one that runs.
        m_page = new ZVReloadPageView([this] {
            if (m_retry)
                m_retry();
        });
    }
    m_page->showIn(m_host, reason, m_top, m_cover);
}

void ZVLearnLoad::lost() { failed(QStringLiteral("网络异常")); }

bool ZVLearnLoad::isFailed() const { return m_page && m_page->isShown(); }
