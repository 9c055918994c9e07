#pragma once
#include "ViewController.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace ui {
class Button;
}

// "筛选": the resource-type filter of the electronic-homework grid. At most one type is chosen;
// "完成" reports the choice (no code or exactly one) and goes back, "取消" goes back saying nothing.
class ZVSiftViewController : public ui::ViewController {
    Q_OBJECT
public:
    using SiftTypeBlock = std::function<void(const QStringList& types)>;

    ZVSiftViewController();
    SiftTypeBlock siftTypeBlock;
    QStringList arrayForSelectedData;

    void viewDidLoad() override;

    // The type buttons, each tagged with its resource-type code.
    const QList<ui::Button*>& typeButtons() const { return m_typeButtons; }
    ui::Button* typeButton(int code) const;

private:
    void didClickButtonForSelectType(ui::Button* sender);
    void done();

    QList<ui::Button*> m_typeButtons;
};
