#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class BarButtonItem;
}

// Title-bar buttons made of two images.
class UIBarButtonItemZV {
public:
    // A bar item whose custom view is a plain button with the two named background images
    // (normal and highlighted), as large as the normal image; a touch-up inside runs the
    // action, which goes away with the target when one is given.
    static ui::BarButtonItem* itemWithImage(const QString& image, const QString& highImage, QObject* target,
                                            std::function<void()> action);
};
