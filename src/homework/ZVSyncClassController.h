#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ZVSynClassScore.h"

#include <QList>
#include <QObject>
#include <memory>

// The small bordered table of a synchronous-classroom answer: one row per game with the
// game's name (two thirds of the width) and the best score (one third), under a grey head.
class ZVSyncClassController : public QObject, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 30;
    static constexpr double kHeaderHeight = 40;

    explicit ZVSyncClassController(QObject* parent = nullptr);
    ~ZVSyncClassController() override;

    void createViewWithWidth(double width);
    void reloadScores(const QList<std::shared_ptr<ZVSynClassScore>>& scores);
    ui::TableView* view() const { return m_tableView; }
    double left() const { return m_left; }
    double right() const { return m_right; }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_scores.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }

    QList<std::shared_ptr<ZVSynClassScore>> m_scores;
    ui::Strong<ui::TableView> m_tableView;
    double m_left = 0;
    double m_right = 0;
};
