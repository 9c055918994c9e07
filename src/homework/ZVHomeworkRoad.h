#pragma once
#include <QString>
#include <QVariantMap>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// Where the review screens lead to screens of other folders or of later work (documents,
// score-booster items, challenge records): the screen registered under the class name, or a
// blank page that keeps the name, so that the road can be followed until the screen exists.
class ZVHomeworkRoad {
public:
    // The registered screen (else the blank page), given each value through the property of
    // that name (its setter, as the opener would call it), then pushed.
    static ui::ViewController* pushNamed(ui::NavigationController* nav, const QString& className, const QVariantMap& properties);
};
