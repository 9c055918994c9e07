#include "ZVContentLoad.h"

#include "View.h"
#include "ZVHUD.h"

ZVContentLoad::ZVContentLoad(std::function<void()> retry, QString busyText)
    : m_retry(std::make_shared<std::function<void()>>(std::move(retry))), m_resends(!*m_retry), m_busyText(std::move(busyText))
{
}

void ZVContentLoad::run(const std::shared_ptr<std::function<void()>>& retry)
{
    if (const std::function<void()> again = retry ? *retry : nullptr)
        again();
}

ZVContentLoad::~ZVContentLoad()
{
    // The page may lie in a view that outlives the screen (the navigation container's): it
    // goes, and a tap that still reaches it calls nobody.
    *m_retry = nullptr;
    dismiss();
}

void ZVContentLoad::setUp(ui::View* busyOn, ui::View* host, double top, ui::View* cover)
{
    m_busyOn = busyOn;
    m_host = host;
    m_top = top;
    m_cover = cover;
}

quint64 ZVContentLoad::start()
{
    // Content shown stays while it reloads: the screen's own spinner, if any, says so.
    return start(m_shown || m_busyText.isEmpty() ? nullptr : m_busyOn.data());
}

quint64 ZVContentLoad::start(ui::View* busyOn)
{
    dismiss();
    const quint64 seq = ++m_seq;
    m_underWay = true;
    if (busyOn) {
        ZVHUD::showMessage(m_busyText, busyOn);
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
    if (seq != m_seq)
        return false;
    m_underWay = false;
    return true;
}

void ZVContentLoad::shown()
{
    m_shown = true;
    dismiss();
}

void ZVContentLoad::failed(const QString& reason)
{
    if (m_toasts)
        ZVHUD::showError(reason, m_busyOn);
    failed(reason, m_host, m_top, m_cover);
}

bool ZVContentLoad::failed(const QString& reason, ui::View* host, double top, ui::View* cover)
{
    if (m_shown || !host)
        return false;
    if (!m_page) {
        std::weak_ptr<std::function<void()>> retry = m_retry;
        m_page = new ZVReloadPageView([retry] { run(retry.lock()); });
    }
    // Over whatever the host laid out before its content came (an empty header, empty fields).
    m_page->setBackgroundColor(host->backgroundColor());
    m_page->showIn(host, reason, top, cover);
    return true;
}

void ZVContentLoad::dismiss()
{
    if (m_page)
        m_page->dismiss();
}

void ZVContentLoad::retryIfFailed()
{
    if (isFailedPageShown())
        run(m_retry);
}

QString ZVContentLoad::refusal(const QString& message) { return message.isEmpty() ? QStringLiteral("加载失败") : message; }
