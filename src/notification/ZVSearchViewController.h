#pragma once
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVSearchUserArrModel.h"
#include "changeRelativeIdDelegate.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
}

// The name search of colleagues ("输入同事姓名"): the keyboard's search key asks
// "member/SearchUserByName"; rows tick users, and the right-hand button ("取消", "完成" once
// something is ticked) closes the search, first handing the ticked users' relativeId values to
// the delegate (changeRelativeIdDelegate). The search field lies over the title bar while the
// screen shows. The platform has no search bar, so the field is a text field dressed as one.
// A search runs under "正在搜索"; one that fails says why in the list with "点击重新加载", and a
// tap runs it again.
class ZVSearchViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate {
    Q_OBJECT
public:
    ZVSearchViewController();

    void setDelegate(changeRelativeIdDelegate* delegate) { m_delegate = delegate; }
    // Ids ticked before, which a new search shows ticked again; the opener may fill it.
    QStringList& selectArr() { return m_selectArr; }
    const QList<std::shared_ptr<ZVSearchUserArrModel>>& userArr() const { return m_userArr; }

    ui::View* searchView() const { return m_searchView; }
    ui::TextField* searchBar() const { return m_searchBar; }
    ui::Button* rightButton() const { return m_rightButton; }
    ui::TableView* tableView() const { return m_tableView; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool touchesBegan(ui::Point) override;

    void postSearchUsers(const QString& name, const QString& searchtype);
    void sureClick();
    void drawTableView();

    bool textFieldShouldReturn(ui::TextField* field) override;
    int numberOfRowsInSection(ui::TableView*, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    changeRelativeIdDelegate* m_delegate = nullptr;
    QStringList m_selectArr;
    QList<std::shared_ptr<ZVSearchUserArrModel>> m_userArr;
    ZVContentLoad m_load{{}, QStringLiteral("正在搜索")};

    ui::Strong<ui::View> m_searchView;
    ui::TextField* m_searchBar = nullptr;
    ui::Button* m_rightButton = nullptr;
    ui::TableView* m_tableView = nullptr;
};
