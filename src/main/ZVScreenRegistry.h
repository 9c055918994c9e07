#pragma once
#include <QString>
#include <functional>

namespace ui {
class ViewController;
}

// What the shell hands a screen that it creates by class name: the menu row's title, or the
// three ids of a received notification.
struct ZVScreenArgs {
    QString title;
    QString notificationId;
    QString contentType;
    QString inboxId;
};

// Screens created by class name (the side-menu table and the drawer's hand-off name them).
// Each subsystem registers its screens at start-up; a factory makes the screen with plain
// construction and sets what the args carry before the shell shows it.
class ZVScreenRegistry {
public:
    using Factory = std::function<ui::ViewController*(const ZVScreenArgs& args)>;
    static void registerScreen(const QString& className, Factory factory);
    static void unregisterScreen(const QString& className);
    static bool hasScreen(const QString& className);
    // A new screen of that class, or nullptr when none is registered under the name.
    static ui::ViewController* create(const QString& className, const ZVScreenArgs& args = {});
    // The factory of a screen made with plain construction, which takes nothing from the args.
    template <class Screen>
    static Factory plain()
    {
        return [](const ZVScreenArgs&) -> ui::ViewController* { return new Screen(); };
    }
};

