#include "ZVContentLoad.h"

#include "View.h"
#include "ZVHUD.h"

ZVContentLoad::ZVContentLoad(std::function<void()> retry) : m_retry(std::make_shared<std::function<void()>>(std::move(retry))) { }

ZVContentLoad::~ZVContentLoad()
{
    // The page may lie in a view that outlives the screen (the navigation container's): it
    // goes, and a tap that still reaches it calls nobody.
    *m_retry = nullptr;
    dismiss();
}

quint64 ZVContentLoad::start(ui::View* busyOn)
{
    dismiss();
    const quint64 seq = ++m_seq;
    if (busyOn) {
        ZVHUD::showMessage(QStringLiteral("加载中..."), busyOn);
        m_busy.insert(seq, busyOn);
    }
    return seq;
}

bool ZVContentLoad::answered(quint64 seq)
{
    // Every try takes its own message away, or one shown for two tries would stay.
    const auto it = m_busy.find(seq);
    if (it != m_busy.end()) {
        if (it.value())
            ZVHUD::hideHUDForView(it.value());
        m_busy.erase(it);
    }
    return seq == m_seq;
}

void ZVContentLoad::shown()
{
    m_shown = true;
    dismiss();
}

bool ZVContentLoad::failed(const QString& reason, ui::View* host, double top, ui::View* cover)
{
    if (m_shown || !host)
        return false;
    if (!m_page) {
        std::weak_ptr<std::function<void()>> retry = m_retry;
        m_page = new ZVReloadPageView([retry] {
            if (const auto r = retry.lock(); r && *r)
                (*r)();
        });
    }
    m_page->setBackgroundColor(host->backgroundColor());
    m_page->showIn(host, reason, top, cover);
    return true;
}

void ZVContentLoad::dismiss()
{
    if (m_page)
        m_page->dismiss();
}
