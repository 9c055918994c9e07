#pragma once
#include "BarButtonItem.h"
#include "NavigationController.h"
#include "ViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVHUD.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <memory>

// What the set-up screens of subjects, textbooks and classes share. Their requests: the busy
// message "加载中..." on the screen while a request is out, the server's own message (or
// "加载失败") when it refuses, "网络异常" when a read never got through, and for a change that
// trying again is safe; nothing reaches a screen that has gone meanwhile. Their bar items: one
// that leaves the screen, one that acts.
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

    template <class R>
    static void send(ui::ViewController* screen, Send<R> sendFn, const QJsonObject& keys, std::function<void(R&)> accepted,
                     std::function<void()> failed = {})
    {
        sendWith(screen, sendFn, keys, std::move(accepted), std::move(failed), QStringLiteral("网络异常"));
    }
    // A request that changes the school.
    static void change(ui::ViewController* screen, Send<ZVBaseHTTPResult> sendFn, const QJsonObject& keys,
                       std::function<void(ZVBaseHTTPResult&)> accepted)
    {
        sendWith<ZVBaseHTTPResult>(screen, sendFn, keys, std::move(accepted), {}, ZVError::unansweredChangeText());
    }

private:
    template <class R>
    static void sendWith(ui::ViewController* screen, Send<R> sendFn, const QJsonObject& keys, std::function<void(R&)> accepted,
                         std::function<void()> failed, const QString& unanswered)
    {
        ZVHUD::showMessage(QStringLiteral("加载中..."), screen->view());
        QPointer<ui::ViewController> self(screen);
        sendFn(
            ZVBaseHTTPParam::paramWithDict(keys),
            [self, accepted = std::move(accepted), failed](std::shared_ptr<R> result) {
                if (!self)
                    return;
                ZVHUD::hideHUDForView(self->view());
                if (result && result->state == u"1") {
                    accepted(*result);
                    return;
                }
                const QString message = result ? result->message : QString();
                ZVHUD::showError(message.isEmpty() ? QStringLiteral("加载失败") : message, self->view());
                if (failed)
                    failed();
            },
            [self, failed, unanswered](const ZVError&) {
                if (!self)
                    return;
                ZVHUD::hideHUDForView(self->view());
                ZVHUD::showError(unanswered, self->view());
                if (failed)
                    failed();
            });
    }
};
