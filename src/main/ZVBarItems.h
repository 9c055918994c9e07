#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class BarButtonItem;
}

// Title-bar items of the shell, made as every screen of the system makes them.
namespace ZVBarItems {
// A button item with the two named images (normal and highlighted); the action goes away with
// the target.
ui::BarButtonItem* itemWithImage(const QString& image, const QString& highImage, QObject* target,
                                 std::function<void()> action);
} // namespace ZVBarItems
