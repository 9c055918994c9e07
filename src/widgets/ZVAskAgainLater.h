#pragma once
#include <QPointer>
#include <functional>
#include <memory>

namespace ui {
class ViewController;
} // namespace ui

// A screen that could not ask the school what became of a change whose answer was lost asks again
// a while later, while it is in view, until the school answers: the user must not be left with
// "可放心重试" about a change the school holds. Out of view by then, the screen asks as it comes
// back. Owned by the screen; one ask waits at a time.
class ZVAskAgainLater {
public:
    static constexpr double kLostRetryDelay = 10;

    explicit ZVAskAgainLater(ui::ViewController* screen);
    // `ask` runs kLostRetryDelay seconds from now with the screen in view; `outOfView` runs then
    // instead with the screen out of view. Nothing while one is waiting already.
    void schedule(std::function<void()> ask, std::function<void()> outOfView = {});
    bool isScheduled() const { return *m_scheduled; }

private:
    QPointer<ui::ViewController> m_screen;
    // Shared with the waiting block, which may outlive a screen being torn down.
    std::shared_ptr<bool> m_scheduled = std::make_shared<bool>(false);
};
