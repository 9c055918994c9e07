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
#include <type_traits>

// What the set-up screens of subjects, textbooks and classes share. Their requests: the busy
// message "加载中..." on the screen while a request is out, the server's own message (or
// "加载失败") when it refuses, "网络异常" when a read never got through, and for a change that
// trying again is safe. A read does nothing for a screen that has gone meanwhile; a change is
// told on the window and its `accepted` runs all the same, with the screen or with null. Their
// bar items: one that leaves the screen, one that acts.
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
        sendWith(screen, sendFn, keys, std::move(accepted), std::move(failed));
    }
    // A request that changes the school. `accepted` gets the screen, or null when it went before
    // the answer came; it then reaches only what it captured by value.
    template <class Screen>
    static void change(Screen* screen, Send<ZVBaseHTTPResult> sendFn, const QJsonObject& keys,
                       std::function<void(std::type_identity_t<Screen>*)> accepted)
    {
        ZVHUD::showMessage(QStringLiteral("加载中..."), screen->view());
        QPointer<Screen> self(screen);
        sendFn(
            ZVBaseHTTPParam::paramWithDict(keys),
            [self, accepted = std::move(accepted)](std::shared_ptr<ZVBaseHTTPResult> result) {
                if (self)
                    ZVHUD::hideHUDForView(self->view());
                if (result && result->state == u"1") {
                    accepted(self.data());
                    return;
                }
                const QString message = result ? result->message : QString();
                ZVHUD::showError(message.isEmpty() ? QStringLiteral("加载失败") : message);
            },
            [self](const ZVError&) {
                if (self)
                    ZVHUD::hideHUDForView(self->view());
                ZVHUD::showError(ZVError::unansweredChangeText());
            });
    }

private:
    template <class R>
    static void sendWith(ui::ViewController* screen, Send<R> sendFn, const QJsonObject& keys, std::function<void(R&)> accepted,
                         std::function<void()> failed)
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
            [self, failed](const ZVError&) {
                if (!self)
                    return;
                ZVHUD::hideHUDForView(self->view());
                ZVHUD::showError(QStringLiteral("网络异常"), self->view());
                if (failed)
                    failed();
            });
    }
};
