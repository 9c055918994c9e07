#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

namespace ui {
class TableView;
class Switch;
} // namespace ui

// "设置": how a push is announced while the app is open, the traffic prompts, the cache and
// signing out. The choices are written under "setting" when the user leaves the screen.
class ZVMySettingViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRightLabelTag = 23;

    ui::TableView* tableView();
    bool noticeOpen() const { return m_noticeOpen; }
    bool soundOpen() const { return m_soundOpen; }
    bool shockOpen() const { return m_shockOpen; }
    bool uploadOpen() const { return m_uploadOpen; }
    bool downloadOpen() const { return m_downloadOpen; }
    bool isOpen() const { return m_open; }
    bool isFirst() const { return m_first; }
    // Turning the notice off silences it too; sound or vibration wants the notice on.
    void setNoticeOpen(bool on);
    void setSoundOpen(bool on);
    void setShockOpen(bool on);

    // What the cache row shows for a size in bytes.
    static QString cacheSizeText(qint64 bytes);
    // What 清除缓存 counts and clears: the file store and the documents opened.
    static qint64 cacheSize();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void clearCache();
    void logout();

    int numberOfSectionsInTableView(ui::TableView*) override { return 4; }
    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override { return indexPath.section == 3 ? 60 : 44; }
    double heightForHeaderInSection(ui::TableView*, int section) override { return section == 0 ? 20 : 0.01; }
    double heightForFooterInSection(ui::TableView*, int section) override { return section == 0 ? 20 : 1; }
    ui::View* viewForFooterInSection(ui::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    static bool pushAllowed();
    void switchValueChange(ui::Switch* sender);
    void loadValueChange(ui::Switch* sender);
    void reloadAnnouncements();

    ui::TableView* m_tableView = nullptr;
    bool m_noticeOpen = false;
    bool m_soundOpen = false;
    bool m_shockOpen = false;
    bool m_uploadOpen = false;
    bool m_downloadOpen = false;
    bool m_open = false;
    bool m_first = true;
};
