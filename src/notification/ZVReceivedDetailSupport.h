#pragma once
#include "ZVContentLoad.h"
#include "ZVDeleteNot.h"
#include "ZVNotDeliteModel.h"
#include "ZVError.h"
#include "ZVLostDeletion.h"

#include <QString>
#include <functional>
#include <memory>

namespace ui {
class AlertController;
class View;
class ViewController;
} // namespace ui
struct ZVScreenArgs;

// What the detail screens of received notifications share: the signed-in user's keys, the
// reading of a reply's state, the delete of this user's copy, the delete confirmation, the text
// height of their interface-file text views, and opening a screen by class name.
class ZVReceivedDetailSupport {
public:
    static QString userId();
    static QString token();
    // A reply's `state` read as a number: "1", " 1" and "1.0" are success, "", "0" and "x" not.
    static bool stateIsOne(const QString& state);

    // "notify/DeleteReceiveNotification" with exactly {userId, token, notificationIds}; a
    // missing id goes as the empty text. Replies come back on the main thread.
    static void deleteReceived(const QString& notificationIds, std::function<void(std::shared_ptr<ZVDeleteNot>)> success,
                               std::function<void(const ZVError&)> failure);

    // The school notice's and the invitation's delete: a toast with the reply's message (or
    // "删除成功"), "begainReceivePost" and leaving the screen; a refusal shows its message (or
    // "删除失败"). A lost answer is settled by the received list (settleLostDelete): gone, it
    // ends as a success does with "删除成功"; else deleteLost, and the screen stays. `time` is the
    // notice's as the list orders it (empty when not known).
    static void deleteCopyAndLeave(ui::ViewController* screen, const QString& notificationIds, const QString& time);
    // The received list, read again from its first page after a delete of the copy `id` (an
    // inbox id or the notification's own) got no answer: `deleted` when the school no longer
    // holds it, as the centre judges its own lost deletions (ZVLostDeletion); deleteLost when it
    // still does, when its place cannot be told (its time not known) or a page cannot be had.
    static void settleLostDelete(const QString& id, const QString& time, std::function<void()> deleted);
    // The page of the received list older than `before` (0: the first), as the centre asks for it.
    static void readReceivedPage(qint64 before, std::function<void(const ZVLostDeletion::Page*)> got);
    // A delete of the user's copy got no answer (or one without a state): "网络异常，可放心重试",
    // as deleting is the same however often, and "begainReceivePost", so that the received list
    // shows what the school holds.
    static void deleteLost();
    // The same, when not even the received list could be had to tell whether the copy `id` is
    // gone: the centre, which still lists it, is handed the question (deleteNotKnownNotification)
    // and asks its list again by itself until the school answers.
    static void deleteNotKnown(const QString& id);
    // The school deleted the user's copy `id`: the centre takes its row out at once, whatever
    // becomes of its read after it, and "begainReceivePost" reads the lists again.
    static void copyDeleted(const QString& id);
    // Posted with {"id": the inbox id or notification id the delete named}.
    static const QString& copyDeletedNotification();
    static const QString& deleteNotKnownNotification();

    // "notify/GetNotificationDetail" with exactly {userid, token, notificationid} (a missing id
    // goes as the empty text), as a try of `load` over `host`: a reply of state 1 reaches
    // `shown`; a refusal (the school's message, or "加载失败") or a network failure ("网络异常")
    // lays the page that offers another try.
    static void loadPlainDetail(QObject* screen, ZVContentLoad& load, ui::View* host, const QString& notificationid,
                                std::function<void(std::shared_ptr<ZVNotDeliteModel>)> shown);

    // The action sheet that confirms a delete: "删除" (destructive) runs onDelete, "取消" nothing.
    // A null title shows the sheet without one.
    static ui::AlertController* deleteSheet(const QString& title, std::function<void()> onDelete);

    // The height a read-only text view of that width, in the system font of that size, needs to
    // show the whole text.
    static float heightForString(const QString& text, float fontSize, float width);

    // Pops the screen when it is still the top of its stack: a reply that comes after the user
    // went back must not take the screen under it away.
    static void leave(ui::ViewController* screen);

    // The registered screen of that class, or the shell's pending screen when none is yet.
    static ui::ViewController* screenNamed(const QString& className, const ZVScreenArgs& args);
};
