#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ZVComment.h"

#include <QList>
#include <QObject>
#include <memory>

// The comments of one answer as a list that does not scroll; its owner places and sizes the
// list (the submission cell gives it the answer's comment frame).
class ZVCmtController : public QObject, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit ZVCmtController(QObject* parent = nullptr);
    ~ZVCmtController() override;

    ui::TableView* view() const { return m_tableView; }
    // The comments' frames must have been calculated.
    void reloadComments(const QList<std::shared_ptr<ZVComment>>& comments);
    const QList<std::shared_ptr<ZVComment>>& comments() const { return m_comments; }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_comments.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;

    QList<std::shared_ptr<ZVComment>> m_comments;
    ui::Strong<ui::TableView> m_tableView;
};
