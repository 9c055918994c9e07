#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class BarButtonItem;
}

// The white 30 × 30 text buttons on the right of the composing screens' title bars ("发布", "完成").
class ZVNotBarButton {
public:
    static ui::BarButtonItem* make(const QString& title, std::function<void()> action, QObject* context);
};
