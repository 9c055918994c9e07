/*
 * Builds the shared pieces of the correction screens and reports how a send ended. The make and
 * add helpers create views, add them where they are told, and hand back the inner text view and
 * labels through out-pointers. The status helpers put the busy message on a screen's view and take
 * it down again. They show success or failure as window-wide messages. The held-other path shows a
 * failure built from what the school holds, then posts a ZVWorkChange.
 */
#include "ZVCorrectionForm.h"

#include "ZVWorkChange.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "TextView.h"
#include "ViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVHUD.h"
#include "ZVWMLogic.h"

#include <QStringList>

ui::Button* ZVCorrectionForm::makeSendButton(const QString& title)
{
    // The button starts in the pale colour; setSendButtonLive switches it between that colour and
    // white.
    auto* button = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::System);
    button->setTitle(title);
    button->setTitleColor(ZVColorFromHexString(QStringLiteral("#ffba99")));
    return button;
}

void ZVCorrectionForm::setSendButtonLive(ui::Button* button, bool live)
{
    button->setTitleColor(live ? ui::colors::white() : ZVColorFromHexString(QStringLiteral("#ffba99")));
}

ui::Button* ZVCorrectionForm::addEncourageRow(ui::View* parent, double top, const QString& caption, ui::Label** label,
                                              std::function<void()> action, QObject* context)
{
    // The button sits at x 15 and the caption runs from 55 to 15 short of the parent's right edge:
    // 15 + 30 + 10 = 55, and 55 + (width − 70) = width − 15.
    auto* button = new ui::Button(ui::Rect(15, top, 30, 30), ui::Button::Type::Custom);
    button->setClipsToBounds(true);
    button->setBackgroundImage(ui::Image::named(QStringLiteral("workmanager_image_ encourage")));
    // The Selected state shows the already-praised picture, so selecting the button is what marks
    // praise.
    button->setBackgroundImage(ui::Image::named(QStringLiteral("workmanager_image_ alreadyencourage")), ui::ControlState::Selected);
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside, context);
    parent->addSubview(button);
    auto* text = new ui::Label(ui::Rect(55, top, parent->bounds().width() - 70, 30));
    text->setFont(ui::Font::systemFont(14));
    text->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    text->setText(caption);
    parent->addSubview(text);
    *label = text;
    return button;
}

ui::View* ZVCorrectionForm::makeCommentBox(const ui::Rect& frame, ui::TextView** textView, ui::Label** placeLabel,
                                           const QString& placeholder)
{
    auto* box = new ui::View(frame);
    box->setBackgroundColor(ui::colors::white());
    box->setCornerRadius(5);
    // The text sits 8 in from the sides and 4 in from the top and bottom; the placeholder sits at
    // (13, 12).
    auto* text = new ui::TextView(ui::Rect(8, 4, frame.width() - 16, frame.height() - 8));
    text->setFont(ui::Font::systemFont(15));
    text->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    box->addSubview(text);
    auto* place = new ui::Label(ui::Rect(13, 12, frame.width() - 26, 20));
    place->setFont(ui::Font::systemFont(15));
    place->setTextColor(ZVColorFromHexString(QStringLiteral("#c7c7cd")));
    place->setText(placeholder);
    // Taps reach the text underneath.
    place->setUserInteractionEnabled(false);
    box->addSubview(place);
    *textView = text;
    *placeLabel = place;
    return box;
}

bool ZVCorrectionForm::deletesLastCharacter(const ui::TextView* textView, int start, int length, const QString& replacement)
{
    // Only the exact case counts, where the single character of a one-character text is deleted.
    // Clearing a 3-character selection, or typing over the character, returns false.
    return replacement.isEmpty() && start == 0 && length == 1 && textView->text().size() == 1;
}

void ZVCorrectionForm::showBusy(ui::ViewController* screen) { ZVHUD::showMessage(QStringLiteral("加载中..."), screen->view()); }

void ZVCorrectionForm::hideBusy(ui::ViewController* screen) { ZVHUD::hideHUDForView(screen->view()); }

void ZVCorrectionForm::acceptedWithoutScreen()
{
    ZVHUD::showSuccess(QStringLiteral("操作成功!"));
    // The post is sent with no sender, because the screen is already gone.
    ZVWorkChange::post(nullptr);
}

void ZVCorrectionForm::showFailure(ui::ViewController* screen, const QString& reason)
{
    if (screen)
        ZVHUD::hideHUDForView(screen->view());
    // A reason made only of blanks counts as no reason at all.
    ZVHUD::showError(reason.trimmed().isEmpty() ? QStringLiteral("操作失败!") : reason);
}

QString ZVCorrectionForm::keptText(const QJsonObject& held)
{
    QStringList parts;
    // An empty grade letter drops the grade part altogether.
    const QString grade = ZVWMLogic::gradeLetter(held.value(QStringLiteral("score")).toString());
    if (!grade.isEmpty())
        parts.append(QStringLiteral("等级") + grade);
    const QString remark = held.value(QStringLiteral("content")).toString().trimmed();
    // For example, if gradeLetter gives A, the content is " 好 " and praiseStatus is "1", the parts
    // are 等级A, 评语“好” and 已鼓励, joined by "，".
    parts.append(remark.isEmpty() ? QStringLiteral("无评语") : QStringLiteral("评语“%1”").arg(remark));
    // Only the exact string "1" counts as praise.
    if (held.value(QStringLiteral("praiseStatus")).toString() == u"1")
        parts.append(QStringLiteral("已鼓励"));
    return QStringLiteral("学校已收到上次的批改（%1），这次的修改未发送").arg(parts.join(QStringLiteral("，")));
}

void ZVCorrectionForm::heldOther(ui::ViewController* screen, const QJsonObject& held)
{
    // The failure text sums up what the school holds, and the post makes the task lists load
    // again.
    showFailure(screen, keptText(held));
    ZVWorkChange::post(nullptr);
}
