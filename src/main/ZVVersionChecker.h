#pragma once
#include "ZVAppCheckResult.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AlertManager;

namespace ui {
class View;
class ViewController;
class Window;
} // namespace ui

// The version check of every start-up: an optional update is offered on three start-ups per
// version (counted in the settings under "update"), a required one leaves only its alert and
// then covers the window so that nothing else can be used.
class ZVVersionChecker : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAppId = "com.zarvo.client";

    // window: the application's window (nullptr before it is made); frontScreen: the screen an
    // alert goes on.
    ZVVersionChecker(std::function<ui::Window*()> window, std::function<ui::ViewController*()> frontScreen);
    ~ZVVersionChecker() override;

    // The alert of the check while it is shown.
    AlertManager* alertManager() const { return m_alertManager.get(); }
    // The cover a required update puts over every screen (nullptr until then).
    ui::View* blockingView() const { return m_blockingView; }

    void checkVersion();
    // The version answer goes to the block; a transport failure goes to the failure block,
    // so that a caller with a busy message can end it.
    static void checkVersionCompletion(std::function<void(std::shared_ptr<ZVAppCheckResult>)> completion,
                                       std::function<void()> failure = {});

private:
    void answered(const ZVAppCheckResult& result, QVariantMap update, bool hadStored);
    void blockScreen();
    static bool openFromVersionAnswer(const QString& address);

    std::function<ui::Window*()> m_window;
    std::function<ui::ViewController*()> m_frontScreen;
    std::unique_ptr<AlertManager> m_alertManager;
    QPointer<ui::View> m_blockingView;
};
