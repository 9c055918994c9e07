#pragma once
#include "TableViewCell.h"
#include "ZVWorkItem.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZVImageShowView;
class ZVWorkItemFrames;

// The row under a homework's card that shows what it asks for: the answer forms to hand in
// and the files of its first item, the game tiles of a synchronous-classroom task, or the
// entry of a score-booster task. The owner handles taps on the tiles (the grid's tag is 2)
// and decides what selecting the row does.
class ZVWorkItemTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "WorkItemTableViewCell";
    static ZVWorkItemTableViewCell* createInstance();
    ZVWorkItemTableViewCell();

    // The files the row shows as tiles, in their order: a synchronous classroom's (type 3) are
    // every item's, one game each; any other homework's are its first item's.
    static QList<std::shared_ptr<ZVResourceModel>> tileFiles(const QList<std::shared_ptr<ZVWorkItem>>& workItems,
                                                             const QString& taskType);
    // The frames must have been computed for the same items and task type.
    void configWithWorkItems(const QList<std::shared_ptr<ZVWorkItem>>& workItems, const QString& taskType,
                             const QString& requireCommitType, const std::shared_ptr<ZVWorkItemFrames>& workItemFrames);

    ui::View* firstPartView() const { return m_firstPartView; }
    double secondPartViewTop() const { return m_secondPartViewTop; }
    ui::View* secondPartView() const { return m_secondPartView; }
    ui::View* workCommitType() const { return m_workCommitType; }
    ui::Button* firstButton() const { return m_formButtons[0]; }
    ui::Button* secondButton() const { return m_formButtons[1]; }
    ui::Button* threeButton() const { return m_formButtons[2]; }
    ui::View* workItemView() const { return m_workItemView; }
    ui::Label* tipLabel() const { return m_tipLabel; }
    // The tile grid; the owner makes itself its delegate when it has none.
    ZVImageShowView* imageShowView();

    void layoutSubviews() override;

private:
    void setCommitForms(qint64 mask);

    ui::View* m_firstPartView = nullptr;
    ui::View* m_secondPartView = nullptr;
    ui::View* m_workCommitType = nullptr;
    ui::Button* m_formButtons[3] = {};
    ui::View* m_workItemView = nullptr;
    ui::Label* m_tipLabel = nullptr;
    ZVImageShowView* m_imageShowView = nullptr;
    double m_secondPartViewTop = 0;
    double m_gridHeight = 0;
};
