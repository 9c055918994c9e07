/*
 * Creates the screen registered under a class name, or else a pending page that keeps the name,
 * sets each given value as a property by its key, then pushes it animated.
 */
#include "ZVHomeworkRoad.h"

#include "NavigationController.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"

ui::ViewController* ZVHomeworkRoad::pushNamed(ui::NavigationController* nav, const QString& className, const QVariantMap& properties)
{
    // With no navigation controller nothing is created and null is returned.
    if (!nav)
        return nullptr;
    ui::ViewController* screen = ZVScreenRegistry::create(className);
    if (!screen)
        screen = new ZVPendingViewController(className, {});
    for (auto it = properties.begin(); it != properties.end(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    nav->pushViewController(screen, true);
    return screen;
}
