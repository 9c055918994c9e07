#pragma once
#include "RefCounted.h"
#include "ZVBaseHTTPTool.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace ui {
class View;
}
class ZVReloadPageView;

// The loads of one learning-app list or page from the school. While nothing of it shows yet, a
// load shows "加载中..." over the screen; when such a first load fails, the toast says why and
// the page that says it again with "点击重新加载" lies where the content would be, until a tap
// on it (or the screen's own way of asking again) starts the next try. Once the content has
// shown, a failed reload keeps it and only the toast tells. Each answer takes its own busy
// message away; only the latest request's answer changes the screen.
class ZVLearnLoad {
public:
    static constexpr const char* kBusyText = "加载中...";

    ZVLearnLoad();
    ~ZVLearnLoad();
    ZVLearnLoad(const ZVLearnLoad&) = delete;
    ZVLearnLoad& operator=(const ZVLearnLoad&) = delete;

    // `view` shows the busy message and the toasts; the page lies in `host` from `top` to its
    // bottom, under `cover` when one is given; a tap on it runs `retry`.
    void setUp(ui::View* view, ui::View* host, double top, std::function<void()> retry, ui::View* cover = nullptr);
    // The busy message of a screen that says "正在加载..." rather than "加载中...".
    void setBusyText(const QString& text) { m_busyText = text; }
    // A screen with a loading sign of its own shows no busy message.
    void setBusy(bool busy) { m_busy = busy; }
    // A screen that never told a failed load by a toast tells it by the page alone.
    void setToasts(bool toasts) { m_toasts = toasts; }

    // A request is going out: the page of an earlier failure goes and, on a first load, the
    // busy message shows. Returns the request's number for answered().
    quint64 start();
    // The answer to that request (or its failure) has come: its busy message goes. True when it
    // is the latest request's, the only one that may change the screen.
    bool answered(quint64 request);
    // The latest answer: true when the school gave the content (state "1"), which shows from now
    // on; otherwise it failed, with the school's message or else `fallback`.
    bool accepted(const ZVBaseHTTPResult& result, const QString& fallback = QStringLiteral("加载失败"));
    // The content shows (given by the school, or found on the phone).
    void shown() { m_shown = true; }
    // The latest request failed for that reason: the toast, and the page while nothing shows.
    void failed(const QString& reason);
    // No answer at all.
    void lost();

    bool hasShown() const { return m_shown; }
    // The page of a failed first load is shown.
    bool isFailed() const;

    // Sends one load: `send` hands the tool the two blocks made here; an accepted answer of the
    // latest request goes to `show` while `owner` (the screen that holds this load) is there.
    template <class Result>
    void ask(QObject* owner, const std::function<void(ZVBaseHTTPTool::Success<Result>, ZVBaseHTTPTool::Failure)>& send,
             std::function<void(const std::shared_ptr<Result>&)> show, const QString& fallback = QStringLiteral("加载失败"))
    {
        const quint64 request = start();
        const QPointer<QObject> screen(owner);
        send(
            [this, screen, request, show = std::move(show), fallback](std::shared_ptr<Result> result) {
                if (screen && answered(request) && accepted(*result, fallback))
                    show(result);
            },
            [this, screen, request](const ZVError&) {
                if (screen && answered(request))
                    lost();
            });
    }

private:
    QPointer<ui::View> m_view;
    QPointer<ui::View> m_host;
    QPointer<ui::View> m_cover;
    double m_top = 0;
    std::function<void()> m_retry;
    ui::Strong<ZVReloadPageView> m_page;
    QString m_busyText = QString::fromUtf8(kBusyText);
    bool m_busy = true;
    bool m_toasts = true;
    bool m_shown = false;
    quint64 m_latest = 0;
    // Requests whose busy message is still up.
    QSet<quint64> m_waiting;
};
