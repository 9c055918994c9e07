#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnWord.h"

#include <QList>
#include <memory>

// The words of one stored word type, one section each: the stored words at once, then the
// server's list in their place when it arrives. Tapping a word opens the word practice screen
// ("ZVEnglishWordDisplayController", by class name through ZVScreenRegistry, set through
// ZVEnglishWordDisplayInput) on that word; the best scores it raises show when the list
// reappears.
class ZVEnglishWordListViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    ZVEnglishWordListViewController();
    ~ZVEnglishWordListViewController() override;

    // The word type, set by the opener before the push.
    const std::shared_ptr<ZVEnglishLearnType>& learnType() const { return m_learnType; }
    void setLearnType(std::shared_ptr<ZVEnglishLearnType> learnType) { m_learnType = std::move(learnType); }
    const QList<std::shared_ptr<ZVEnglishLearnWord>>& dataSource() const { return m_dataSource; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadData();
    void loadRequestData();
    std::shared_ptr<ZVEnglishLearnWord> wordWithIndexPath(const ui::IndexPath& indexPath) const;
    // The 1-based position the practice screen opens at for the word of that section: its
    // eOrder when that names this very word, else the row's own position.
    qint64 practiceIndexForSection(int section) const;

    int numberOfSectionsInTableView(ui::TableView*) override { return int(m_dataSource.size()); }
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZVEnglishLearnType> m_learnType;
    QList<std::shared_ptr<ZVEnglishLearnWord>> m_dataSource;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
