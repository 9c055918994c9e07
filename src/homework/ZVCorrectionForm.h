#pragma once
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>

namespace ui {
class Button;
class Label;
class TextView;
class View;
class ViewController;
} // namespace ui

// What quick correction and check all have in common: the pale send button of the title bar,
// the comment box with its placeholder, the praise button and the one request in flight.
class ZVCorrectionForm {
public:
    // A 30 × 30 system button in the pale orange of a send that cannot go yet.
    static ui::Button* makeSendButton(const QString& title);
    static void setSendButtonLive(ui::Button* button, bool live);
    // The praise button with its caption, on one row of `parent` at `top`.
    static ui::Button* addEncourageRow(ui::View* parent, double top, const QString& caption, ui::Label** label,
                                       std::function<void()> action, QObject* context);
    static QString orEmpty(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }
    // The comment box: a rounded white panel holding the text and its placeholder.
    static ui::View* makeCommentBox(const ui::Rect& frame, ui::TextView** textView, ui::Label** placeLabel, const QString& placeholder);
    // A single backspace that empties a one-character text.
    static bool deletesLastCharacter(const ui::TextView* textView, int start, int length, const QString& replacement);

    // Sends the correction under the busy message; `success` runs for an accepted one while the
    // screen is there. A screen gone before the answer came cannot tell of it by leaving, and its
    // opener may be gone too: the window says "操作成功!" and every list of tasks loads again
    // (ZVWorkChange). While it is out the flag is up and a second send is refused,
    // so a quick second tap on the send button does not correct twice; a refusal lowers the flag
    // for another try. A refusal shows the server's message (when it gave one), so the teacher
    // learns why, e.g. that nothing is left to correct. Failures are told on the window, where
    // the teacher is whatever became of the screen.
    // A lost answer is neither: `ask` reads what the school holds at once, and before the
    // `draft` is sent again from any opening of a correction screen, and a correction found made
    // is told as accepted. A form changed since would be a correction of its own, which the
    // school does not take over one it holds (it refuses one with nothing left to correct): it is
    // not sent, the teacher is told what the school holds, and the form stays as typed.
    template <class Result, class Screen, class Success>
    static void send(Screen* screen, bool* sending,
                     void (*request)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<Result>, ZVBaseHTTPTool::Failure),
                     const QJsonObject& keys, std::function<bool(const Result&)> accepted, Success success, const QString& draft,
                     const ZVLostChanges::Ask& ask)
    {
        if (*sending)
            return;
        *sending = true;
        showBusy(screen);
        QPointer<Screen> self(screen);
        // The flag lives in the screen.
        const auto done = [self, sending, success] {
            if (self)
                *sending = false;
            if (!self) {
                acceptedWithoutScreen();
                return;
            }
            hideBusy(self);
            success(self.data());
        };
        const auto notKnown = [self, sending] {
            if (self)
                *sending = false;
            showFailure(self, ZVError::unansweredChangeText());
        };
        const auto lost = [draft, keys, ask, done, notKnown] {
            ZVLostChanges::settleLost(draft, keys, ask, [done](const QJsonObject&) { done(); }, notKnown);
        };
        ZVLostChanges::sendOnce(
            draft, keys, ZVLostChanges::IfChanged::Keep, {}, ask,
            [self, sending, request, keys, accepted = std::move(accepted), done, lost] {
                request(
                    ZVBaseHTTPParam::paramWithDict(keys),
                    [self, sending, accepted, done, lost](std::shared_ptr<Result> result) {
                        if (!ZVLostChanges::isAnswer(result.get())) {
                            lost();
                            return;
                        }
                        if (!accepted(*result)) {
                            if (self)
                                *sending = false;
                            showFailure(self, result->message);
                            return;
                        }
                        done();
                    },
                    [lost](const ZVError&) { lost(); });
            },
            [done](const QJsonObject&) { done(); },
            [self, sending](const QJsonObject& held) {
                if (self)
                    *sending = false;
                heldOther(self, held);
            },
            notKnown);
    }

    // Told for a correction typed after a lost one the school holds: what that one gave.
    static QString keptText(const QJsonObject& held);

private:
    static void showBusy(ui::ViewController* screen);
    static void hideBusy(ui::ViewController* screen);
    static void acceptedWithoutScreen();
    // The school holds a lost correction other than the form's: the teacher is told, and the
    // lists of tasks show it corrected.
    static void heldOther(ui::ViewController* screen, const QJsonObject& held);
    // The reason given, or "操作失败!" when there is none; the screen's busy message goes, if
    // the screen is still there.
    static void showFailure(ui::ViewController* screen, const QString& reason = QString());
};
