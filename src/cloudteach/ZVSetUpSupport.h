#pragma once
#include "BarButtonItem.h"
#include "NavigationController.h"
#include "ViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVContentLoad.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// What the set-up screens of subjects, textbooks and classes share. Their requests: the busy
// message "加载中..." on the screen while a request is out, the server's own message (or
// "加载失败") when it refuses, "网络异常" when a read never got through, and for a change that
// trying again is safe. A read does nothing for a screen that has gone meanwhile, and only its
// latest try's answer counts; one that fails while nothing of what it reads shows lays the page
// that says why and offers another try. A change is told on the window and its `accepted` runs
// all the same, with the screen or with null. Their bar items: one that leaves the screen, one
// that acts.
class ZVSetUpSupport {
public:
    // A plain item that pops the screen ("取消", "上一步").
    static ui::BarButtonItem* popItem(ui::ViewController* screen, const QString& title)
    {
        QPointer<ui::ViewController> self(screen);
        return new ui::BarButtonItem(title, ui::BarButtonItem::Style::Plain, [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        });
    }
    // A plain item that runs the action while the screen is there.
    template <class Screen>
    static ui::BarButtonItem* actionItem(Screen* screen, const QString& title, void (Screen::*action)())
    {
        QPointer<Screen> self(screen);
        return new ui::BarButtonItem(title, ui::BarButtonItem::Style::Plain, [self, action] {
            if (self)
                (self.data()->*action)();
        });
    }
    template <class R>
    using Send = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<R>, ZVBaseHTTPTool::Failure);

    // A read of what the screen lists, one of the screen's `tries`: a failure while nothing shows
    // lays the page in `host` from its top; `failed` runs on every failure of the latest try.
    template <class R>
    static void load(ui::ViewController* screen, ZVContentLoad& tries, ui::View* host, Send<R> sendFn, const QJsonObject& keys,
                     std::function<void(R&)> accepted, std::function<void()> failed = {})
    {
        tries.setUp(screen->view(), host, 0);
        ZVContentLoad::Answers<R> answers;
        answers.shown = [accepted = std::move(accepted)](std::shared_ptr<R> result) { accepted(*result); };
        answers.failed = std::move(failed);
        tries.request<R>(screen, sendFn, ZVBaseHTTPParam::paramWithDict(keys), std::move(answers));
    }

    // A request that changes the school. `accepted` gets the screen, or null when it went before
    // the answer came; it then reaches only what it captured by value.
    // A change whose answer was lost is neither taken nor refused: it is kept under `draft` (what
    // the screen makes, which a later try makes again) and `ask` reads at once what the school
    // holds. Held there, it goes on as accepted; otherwise "网络异常，可放心重试" is told, the
    // screen keeps the choice, and the next try asks the school again before anything is sent,
    // so that a change the school took is not made twice. A try whose choice changed since the
    // lost send is still sent when the school holds that send: each change of the set-up edits
    // what the school holds, and `asEdit`, when given, makes the keys of that edit from the
    // keys chosen now and the record the lost send made (another textbook takes the place of
    // the one the lost save set); without it the keys go as chosen (another class is added too).
    using AsEdit = std::function<QJsonObject(const QJsonObject& keys, const QJsonObject& made)>;
    template <class Screen>
    static void change(Screen* screen, Send<ZVBaseHTTPResult> sendFn, const QJsonObject& keys,
                       std::function<void(std::type_identity_t<Screen>*)> accepted, const QString& draft, ZVLostChanges::Ask ask,
                       AsEdit asEdit = {})
    {
        ZVHUD::showMessage(QStringLiteral("加载中..."), screen->view());
        QPointer<Screen> self(screen);
        const auto hide = [self] {
            if (self)
                ZVHUD::hideHUDForView(self->view());
        };
        const auto taken = [self, hide, accepted](const QJsonObject& = {}) {
            hide();
            accepted(self.data());
        };
        const auto unsettled = [hide] {
            hide();
            ZVHUD::showError(ZVError::unansweredChangeText());
        };
        // A lost answer keeps the keys that went, which the next try is compared with.
        const auto sendKeys = [sendFn, draft, ask, hide, taken, unsettled](const QJsonObject& sent) {
            const auto lostAnswer = [draft, sent, ask, taken, unsettled] {
                ZVLostChanges::settleLost(draft, sent, ask, [taken](const QJsonObject& record) { taken(record); }, unsettled);
            };
            sendFn(
                ZVBaseHTTPParam::paramWithDict(sent),
                [hide, taken, lostAnswer](std::shared_ptr<ZVBaseHTTPResult> result) {
                    if (!ZVLostChanges::isAnswer(result.get())) {
                        lostAnswer();
                        return;
                    }
                    if (result->state == u"1") {
                        taken();
                        return;
                    }
                    hide();
                    ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                },
                [lostAnswer](const ZVError&) { lostAnswer(); });
        };
        // What the lost send carried, if there is one: the school holding it, a choice changed
        // since is sent as an edit of what it made, and the same choice is taken as made.
        const std::optional<ZVLostChanges::Lost> lost = ZVLostChanges::lostOf(draft);
        const bool same = !lost || ZVLostChanges::sameKeys(lost->keys, keys);
        ZVLostChanges::sendOnce(
            draft, ask, [sendKeys, keys] { sendKeys(keys); },
            [same, sendKeys, keys, taken, asEdit](const QJsonObject& made) {
                if (same)
                    taken(made);
                else
                    sendKeys(asEdit ? asEdit(keys, made) : keys);
            },
            unsettled);
    }

    // The drafts of the set-up's changes: one per signed-in user and what is changed, the same
    // from every opening of a screen and every run of the app.
    static QString draftOf(const QString& what);
    // The class the teacher adds: whichever opening of the class picker adds a class next asks
    // first whether the school took one whose answer was lost.
    static QString classAddDraft() { return draftOf(QStringLiteral("class-add")); }
    // The textbook of a subject the teacher sets, added or replaced.
    static QString textbookSetDraft(const QString& subjectId) { return draftOf(QStringLiteral("textbook-set/") + subjectId); }
    // What the school holds, read again after a lost answer of each kind of change (the lost
    // send's keys tell what it would have made): the teacher's textbooks for a textbook set
    // (its "bookId", the "oldBookId" it replaces, "isMain") and one taken away ("bookId"), the
    // teacher's classes for a class added or taken away ("classId"), the user's record for the
    // end of the set-up.
    static ZVLostChanges::Ask textbookSetAsk();
    static ZVLostChanges::Ask textbookDeleteAsk();
    static ZVLostChanges::Ask classAddAsk();
    static ZVLostChanges::Ask classDeleteAsk();
    static ZVLostChanges::Ask initFinishedAsk();
};
