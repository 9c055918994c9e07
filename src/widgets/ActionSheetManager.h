#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class ViewController;
}

// Asks the user to choose between two actions in a sheet that slides up from the bottom,
// and runs the block of the chosen one. The sheet holds the blocks until it goes away.
class ActionSheetManager : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void()>;
    explicit ActionSheetManager(QObject* parent = nullptr) : QObject(parent) {}

    // The sure action in the destructive style, then the negate action; no further button.
    void showWithTitle(const QString& title, const QString& sure, const QString& negate, ui::ViewController* on,
                       Block sureBlock, Block negateBlock);
    // The sure and negate actions, both plain, then "取消", which runs nothing.
    void showActionWithTitle(const QString& title, const QString& sure, const QString& negate,
                             ui::ViewController* on, Block sureBlock, Block negateBlock);
};
