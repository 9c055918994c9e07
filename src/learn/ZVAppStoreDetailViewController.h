#pragma once
#include "AttributedString.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfo.h"
#include "ZVStoreInfo.h"

#include <memory>

namespace ui {
class Button;
}

// The detail page of one app of the app centre: the app's row with its open button, its
// pictures side by side, its description and, for an elite class, the class introduction. A
// description longer than three lines folds under "展开"/"收起".
class ZVAppStoreDetailViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kPictureRowHeight = 377;
    static constexpr int kTextTag = 23;
    static constexpr int kToggleTag = 24;

    ZVAppStoreDetailViewController();
    ~ZVAppStoreDetailViewController() override;

    const std::shared_ptr<ZVStoreInfo>& storeInfo() const { return m_storeInfo; }
    void setStoreInfo(const std::shared_ptr<ZVStoreInfo>& storeInfo) { m_storeInfo = storeInfo; }
    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    void setChildrenInfo(const std::shared_ptr<ZVChildrenInfo>& childrenInfo) { m_childrenInfo = childrenInfo; }
    bool isOpen1() const { return m_open1; }
    bool isOpen2() const { return m_open2; }
    bool isPass1() const { return m_pass1; }
    bool isPass2() const { return m_pass2; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    // A text the server writes as HTML, as styled text: bold runs stay bold, paragraphs become lines.
    static ui::AttributedString attributedHTML(const QString& html, const QFont& font);

    // Opens the app of the entry by its type: "E", "T" or "M"; any other type opens nothing.
    void openLearnApp();
    void button1Click(ui::Button* sender);
    void button2Click(ui::Button* sender);

    int numberOfRowsInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    ui::TableViewCell* pictureCell(ui::TableView* tableView);
    ui::TableViewCell* descriptionCell(ui::TableView* tableView, int row);
    // The row height of a description; works out whether it is longer than three lines.
    double descriptionHeight(const QString& text, bool open, bool& pass) const;

    std::shared_ptr<ZVStoreInfo> m_storeInfo;
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    QString m_appleDesc;
    QString m_classDesc;
    bool m_open1 = false;
    bool m_open2 = false;
    bool m_pass1 = false;
    bool m_pass2 = false;
    ui::TableView* m_tableView = nullptr;
};
