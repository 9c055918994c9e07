/*
 * Runs a screen's first load under a busy message and, on failure, shows a reload page whose tap
 * runs the load again. The load's state sits in a shared block that the reply callback holds
 * weakly, so a reply after the owner is gone does nothing and returns false. start must come
 * first: without a host or an ask, run does nothing.
 */
#include "ZVNotFirstLoad.h"

#include "View.h"
#include "ZVHUD.h"
#include "ZVReloadPageView.h"

#include <QPointer>

struct ZVNotFirstLoad::State {
    QString busy;
    QPointer<ui::View> host;
    double top = 0;
    Ask ask;
    // Each try takes the next number. A reply from an earlier try, such as try 1 answering after
    // try 2 began, returns false and changes nothing.
    quint64 seq = 0;
    bool loaded = false;
    ui::Strong<ZVReloadPageView> page;
};

ZVNotFirstLoad::ZVNotFirstLoad(QString busyText) : m_state(std::make_shared<State>())
{
    m_state->busy = std::move(busyText);
}

ZVNotFirstLoad::~ZVNotFirstLoad() = default;

void ZVNotFirstLoad::start(ui::View* host, double top, Ask ask)
{
    m_state->host = host;
    m_state->top = top;
    m_state->ask = std::move(ask);
    run(m_state);
}

void ZVNotFirstLoad::retryIfFailed()
{
    if (m_state->page && m_state->page->isShown())
        run(m_state);
}

QString ZVNotFirstLoad::refusal(const QString& message)
{
    return message.isEmpty() ? QStringLiteral("加载失败") : message;
}

bool ZVNotFirstLoad::isLoaded() const { return m_state->loaded; }

ZVReloadPageView* ZVNotFirstLoad::failedPage() const { return m_state->page; }

void ZVNotFirstLoad::run(const std::shared_ptr<State>& state)
{
    if (!state->host || !state->ask)
        return;
    // A new try: the busy message says so in place of the page of the last failure.
    if (state->page)
        state->page->dismiss();
    state->loaded = false;
    ZVHUD::showMessage(state->busy, state->host);
    const quint64 seq = ++state->seq;
    const std::weak_ptr<State> weak = state;
    state->ask([weak, seq](const QString& failure) {
        const std::shared_ptr<State> s = weak.lock();
        if (!s || !s->host)
            return false;
        ZVHUD::hideHUDForView(s->host);
        if (seq != s->seq)
            return false;
        // Only a null text means success; an empty but non-null text is shown as a failure.
        if (failure.isNull()) {
            s->loaded = true;
            return true;
        }
        ZVHUD::showError(failure);
        // The reload page is made once and shown again on each later failure.
        if (!s->page) {
            s->page = new ZVReloadPageView([weak] {
                if (const std::shared_ptr<State> again = weak.lock())
                    run(again);
            });
            // Over whatever the screen laid out before its content came.
            s->page->setBackgroundColor(QColor(255, 255, 255));
        }
        s->page->showIn(s->host, failure, s->top);
        return true;
    });
}
