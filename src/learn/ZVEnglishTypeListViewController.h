#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVEnglishLearnType.h"

#include <QList>
#include <memory>

// The word types of one spoken-English category. A type must be on the phone before it can be
// practised: the first tap fetches its words, downloads every word's reference audio into the
// file store and keeps the words in the local word store; a stored type opens its word list.
class ZVEnglishTypeListViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 9;

    ZVEnglishTypeListViewController();
    ~ZVEnglishTypeListViewController() override;

    // The category, set by the opener before the push.
    const std::shared_ptr<ZVEnglishLearnType>& learnType() const { return m_learnType; }
    void setLearnType(std::shared_ptr<ZVEnglishLearnType> learnType) { m_learnType = std::move(learnType); }
    const QList<std::shared_ptr<ZVEnglishLearnType>>& dataSource() const { return m_dataSource; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void loadTypeData();
    std::shared_ptr<ZVEnglishLearnType> typeWithIndexPath(const ui::IndexPath& indexPath) const;
    void loadWordDataWith(const std::shared_ptr<ZVEnglishLearnType>& type);

    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return kHeaderHeight; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void setZipType(const std::shared_ptr<ZVEnglishLearnType>& type, quint64 zipType);

    std::shared_ptr<ZVEnglishLearnType> m_learnType;
    QList<std::shared_ptr<ZVEnglishLearnType>> m_dataSource;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { loadTypeData(); }};
};
