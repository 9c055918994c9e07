#pragma once
#include "TableView.h"
#include "ViewController.h"

#include <QStringList>

class ZVAllChildViewControllerDelegate;

// The child choice the learning hub presents in a navigation stack of its own: one row per
// child name, the current choice carrying the green check. Tapping another child tells the
// delegate; every tap, and "取消", closes the screen.
class ZVAllChildViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 53;

    ZVAllChildViewController();

    // Set by the hub before it presents the screen.
    const QStringList& dataSource() const { return m_dataSource; }
    void setDataSource(const QStringList& names) { m_dataSource = names; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    // Not owned: the hub outlives the screen it presents.
    ZVAllChildViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAllChildViewControllerDelegate* delegate) { m_delegate = delegate; }

    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void leftCancel();

    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    QStringList m_dataSource;
    qint64 m_index = 0;
    ZVAllChildViewControllerDelegate* m_delegate = nullptr;
    ui::TableView* m_tableView = nullptr;
};
