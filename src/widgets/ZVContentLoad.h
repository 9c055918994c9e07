#pragma once
#include "RefCounted.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVReloadPageView.h"
#include "ZVWorkFormat.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace ui {
class View;
} // namespace ui

// The tries a screen makes to load what it shows from the school, so that a failed load never
// leaves it looking as if there were nothing: only the latest try's answer changes the screen;
// a try may show a busy message (screens without a pull-down spinner of their own), which its
// own answer takes away; a failure while nothing of it shows yet lays the page that says why and
// offers another try, and a new try or the content takes it away. A failed reload over content
// already shown leaves that content (the screen's toast tells of it).
//
// A screen either tells each try where to show (start(busyOn), failed(reason, host, top)), or
// sets that up once (setUp) and lets request() send its loads and take their answers.
class ZVContentLoad {
public:
    // `retry` runs on a tap on the failed page; without one, the tap sends the latest request()
    // again as it was (a search of the words then typed, not of those typed since). `busyText`
    // is what the busy message says ("正在加载..." on screens that always said so); an empty text
    // for a screen with a loading sign of its own.
    explicit ZVContentLoad(std::function<void()> retry = {}, QString busyText = QStringLiteral("加载中..."));
    ~ZVContentLoad();
    ZVContentLoad(const ZVContentLoad&) = delete;
    ZVContentLoad& operator=(const ZVContentLoad&) = delete;

    // Where this screen's tries tell: the busy message covers `busyOn` (none when null) while
    // nothing shows, and the page lies in `host` from `top` down, under `cover`.
    void setUp(ui::View* busyOn, ui::View* host, double top, ui::View* cover = nullptr);
    // A screen that never told a failed load by a toast tells it by the page alone.
    void setToasts(bool toasts) { m_toasts = toasts; }

    // A try starts: the failed page goes, and the busy message shows as set up. Returns the
    // try's number.
    quint64 start();
    // A try whose busy message shows on `busyOn` (none when null) until it is answered.
    quint64 start(ui::View* busyOn);
    // Try `seq` has been answered: its busy message goes. True when it is the latest try, the
    // only one whose answer may change the screen.
    bool answered(quint64 seq);
    // The latest try's number: what a later request (a next page) belongs to.
    quint64 latest() const { return m_seq; }
    // The latest try has not been answered yet.
    bool isUnderWay() const { return m_underWay; }

    // The content came and shows: the failed page goes, and a later failure leaves it shown.
    void shown();
    // What shows belongs to nothing asked any more (another textbook, a filter, a new search):
    // the next try is a first load again.
    void forgetShown() { m_shown = false; }
    bool hasShown() const { return m_shown; }

    // The latest try failed saying `reason`: the toast, and while nothing shows the page where
    // set up.
    void failed(const QString& reason);
    // The page alone (the screen tells its toast itself): with nothing shown, it lies in `host`
    // from `top` down, under `cover`. True when it was laid.
    bool failed(const QString& reason, ui::View* host, double top, ui::View* cover = nullptr);
    // The page is taken away until the next failure (the part it covered shows something else).
    void dismiss();
    // Tries again when the page of a failed try shows (a tab of the screen chosen again).
    void retryIfFailed();
    ZVReloadPageView* page() const { return m_page.get(); }
    bool isFailedPageShown() const { return m_page && m_page->isShown(); }

    // Why a refused load failed: the school's message, or "加载失败" when it gives none.
    static QString refusal(const QString& message);

    template <class Result>
    using Send = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<Result>, ZVBaseHTTPTool::Failure);
    // How request() takes the answers to its tries; only the latest try's reach the screen.
    template <class Result>
    struct Answers {
        // An answer of state 1: the content, which shows from now on.
        std::function<void(std::shared_ptr<Result>)> shown;
        // A refusal, for what the screen does besides telling it; may be empty.
        std::function<void(std::shared_ptr<Result>)> refused = {};
        // Why a refusal failed when the school gives no message.
        QString refusal = QStringLiteral("加载失败");
        // The screen says `refusal` whatever the school's message.
        bool ownRefusal = false;
        QString network = QStringLiteral("网络异常");
        // Runs after any failure of the latest try has been told; may be empty.
        std::function<void()> failed = {};
    };

    // A try that sends `param` through `send`, one of the HTTP tools' calls, told as set up. The
    // answers do nothing once `owner`, the screen holding this load, has gone.
    template <class Result>
    void request(QObject* owner, Send<Result> send, const ZVBaseHTTPParam& param, Answers<Result> answers)
    {
        const QPointer<QObject> screen(owner);
        if (m_resends)
            *m_retry = [this, screen, send, param, answers] {
                if (screen)
                    request(screen.data(), send, param, answers);
            };
        const quint64 seq = start();
        const QString network = answers.network;
        const std::function<void()> alsoFailed = answers.failed;
        send(
            param,
            [this, screen, seq, answers = std::move(answers)](std::shared_ptr<Result> result) {
                if (!screen || !answered(seq))
                    return;
                if (ZVWorkFormat::integerValue(result->state) == 1) {
                    shown();
                    answers.shown(std::move(result));
                    return;
                }
                failed(answers.ownRefusal || result->message.isEmpty() ? answers.refusal : result->message);
                if (answers.refused)
                    answers.refused(std::move(result));
                if (answers.failed)
                    answers.failed();
            },
            [this, screen, seq, network, alsoFailed](const ZVError&) {
                if (!screen || !answered(seq))
                    return;
                failed(network);
                if (alsoFailed)
                    alsoFailed();
            });
    }

private:
    // Runs a copy: a retry that sends again replaces the stored one while it runs.
    static void run(const std::shared_ptr<std::function<void()>>& retry);

    std::shared_ptr<std::function<void()>> m_retry;
    const bool m_resends;
    ui::Strong<ZVReloadPageView> m_page;
    quint64 m_seq = 0;
    bool m_underWay = false;
    bool m_shown = false;
    // The view each try under way showed its busy message on.
    QHash<quint64, QPointer<ui::View>> m_busy;
    // Where set up.
    QPointer<ui::View> m_busyOn;
    QPointer<ui::View> m_host;
    QPointer<ui::View> m_cover;
    double m_top = 0;
    const QString m_busyText;
    bool m_toasts = true;
};
