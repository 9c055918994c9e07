#pragma once
#include <QString>
#include <functional>

namespace ui {
class ViewController;
}

// A two-button alert with a block per button (the version checks use it); the caller makes
// one per alert.
class AlertManager {
public:
    using Block = std::function<void()>;

    // Cancel button first, then confirm; a missing block makes its button only close the alert.
    void showWithTitle(const QString& title, const QString& message, const QString& sure, const QString& negate,
                       ui::ViewController* on, Block sureBlock, Block negateBlock);
    // The one-button form.
    void showWithTitle(const QString& title, const QString& message, const QString& sure, ui::ViewController* on,
                       Block sureBlock);

    // Button handling of an alert that reports its button by index: 1 confirms; 0 cancels, or
    // confirms when there is no cancel block (the one button of the one-button form).
    void alertViewClickedButtonAtIndex(int index);

    Block sureBlock;
    Block negateBlock;
};
