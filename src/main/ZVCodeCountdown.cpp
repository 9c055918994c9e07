#include "ZVCodeCountdown.h"

#include "Button.h"
#include "Scheduler.h"
#include "ViewController.h"
#include "ZVCommonFunctions.h"

#include <functional>
#include <memory>

QString ZVCodeCountdown::titleFor(int counter)
{
    return QStringLiteral("%1秒后获取").arg(counter % 60, 2, 10, QLatin1Char('0'));
}

void ZVCodeCountdown::start(ui::Button* button, int seconds, const QString& restingTitle, Look look,
                            ui::Strong<ui::ViewController> holder)
{
    auto tick = std::make_shared<std::function<void(int)>>();
    // The tick refers to itself only through a weak pointer, so the chain ends with the count.
    std::weak_ptr<std::function<void(int)>> weakTick = tick;
    *tick = [button, restingTitle, look, holder, weakTick](int counter) {
        if (counter >= 1) {
            button->setTitle(titleFor(counter));
            if (look == Look::Pale) {
                button->setUserInteractionEnabled(false);
                button->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fbba8e")));
            } else {
                button->setEnabled(false);
            }
            if (auto next = weakTick.lock())
                platform::Scheduler::shared().after(1, [next, counter] { (*next)(counter - 1); });
            return;
        }
        button->setTitle(restingTitle);
        if (look == Look::Pale) {
            button->setUserInteractionEnabled(true);
            button->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
        } else {
            button->setEnabled(true);
        }
    };
    // The first tick comes at once; each scheduled one keeps the function alive until it runs.
    (*tick)(seconds);
}
