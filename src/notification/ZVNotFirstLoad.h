#pragma once
#include "ZVBaseHTTPTool.h"
#include "ZVWorkFormat.h"

#include <QString>
#include <functional>
#include <memory>

namespace ui {
class View;
} // namespace ui
class ZVReloadPageView;

// The load of what a screen shows from the school, while nothing of it shows yet: a busy message
// while a try is on its way, and when it fails, a toast and the page that says why with
// "点击重新加载" where the content would be (a tap on it tries again) rather than empty fields or
// an empty list that pass for the school's answer. Every try is such a load; only the latest
// try's answer counts, and each answer takes its own busy message away.
class ZVNotFirstLoad {
public:
    // Called by a try's answer with why it failed (the toast's text), or a null text when the
    // answer is to be shown. True when it is the latest try's answer, which the screen then
    // shows (or, failed, may read further); false for an answer since replaced or whose screen
    // has gone, which changes nothing.
    using Answered = std::function<bool(const QString& failure)>;
    // Sends a try's request; its answer, whatever it is, calls the Answered it was given.
    using Ask = std::function<void(Answered)>;

    explicit ZVNotFirstLoad(QString busyText);
    ~ZVNotFirstLoad();
    ZVNotFirstLoad(const ZVNotFirstLoad&) = delete;
    ZVNotFirstLoad& operator=(const ZVNotFirstLoad&) = delete;

    // A try: the busy message on `host`, and on failure the page in `host` from `top` down.
    void start(ui::View* host, double top, Ask ask);
    // How a try's answer, a result with a state and a message, is taken.
    template <class Result>
    struct Answers {
        // The latest try's answer of state 1, to show.
        ZVBaseHTTPTool::Success<Result> shown;
        // The latest try's refusal, for what the screen does besides the page; may be empty.
        ZVBaseHTTPTool::Success<Result> refused = {};
        // Why a refusal failed; a null text: the school's message (see refusal()).
        QString refusedText = {};
        QString networkText = QStringLiteral("网络异常");
    };

    // A try that sends `param` through `send`, one of the HTTP tools' calls: an answer of state 1
    // is shown, any other state and a network failure are failures.
    template <class Result>
    void startRequest(ui::View* host, double top,
                      void (*send)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<Result>, ZVBaseHTTPTool::Failure),
                      const ZVBaseHTTPParam& param, Answers<Result> answers)
    {
        start(host, top, [send, param, answers = std::move(answers)](const Answered& answered) {
            send(
                param,
                [answered, answers](std::shared_ptr<Result> result) {
                    if (ZVWorkFormat::integerValue(result->state) != 1) {
                        const QString why = answers.refusedText.isNull() ? refusal(result->message) : answers.refusedText;
                        if (answered(why) && answers.refused)
                            answers.refused(std::move(result));
                        return;
                    }
                    if (answered(QString()))
                        answers.shown(std::move(result));
                },
                [answered, why = answers.networkText](const ZVError&) { answered(why); });
        });
    }

    // Tries again when the last try failed (a tab of the screen chosen again); else nothing.
    void retryIfFailed();

    // Why a refused try failed: the school's message, or "加载失败" when it gives none.
    static QString refusal(const QString& message);

    // Whether the latest try's answer was shown.
    bool isLoaded() const;
    ZVReloadPageView* failedPage() const;

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
};
