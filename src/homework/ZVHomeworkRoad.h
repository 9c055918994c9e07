#pragma once
#include <QString>

namespace ui {
class NavigationController;
}

// Where the review screens lead to screens that come with later work (quick correction, check
// all, the one-answer screen, documents, score-booster items): a blank page that keeps the
// class's name, so that the road can be followed until the screen itself is built.
class ZVHomeworkRoad {
public:
    static void pushPending(ui::NavigationController* nav, const QString& className);
};
