#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"
#include "ZVKeptAccountFields.h"

#include <QStringList>

namespace ui {
class TableView;
} // namespace ui

// The signed-in user's account number, sign-in password, phone and e-mail, each with its
// state; every return to the screen reloads the user so that a change made behind it shows. A
// phone binding or a verification mail whose answer was lost, and that the school could not be
// asked about, is asked about again by the screen itself (ZVKeptAccountFields): as it comes into
// view, and a while later in view until the school answers, also when the screen that sent it
// was left before its answer; the rows then show what the school holds.
class ZVAccountSecurityViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kValueLabelTag = 23;

    // What a row shows on its right, and whether in the pale grey of an unset value.
    struct Value {
        QString text;
        bool pale = false;
    };
    // "13812345678" shows as "138****5678"; other lengths unchanged; none as "未绑定".
    static Value mobileValue(const QString& mobile);
    // Status "3" waits for confirmation, "2" is bound and shown masked; anything else "未绑定".
    static Value emailValue(const QString& email, const QString& emailStatus);

    ui::TableView* tableView();
    QStringList titleArray() const { return m_titleArray; }
    bool isFirst() const { return m_first; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void getUserInfo();

    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 50; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 20; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void reloadRows();

    ui::TableView* m_tableView = nullptr;
    QStringList m_titleArray;
    bool m_first = true;
    ZVKeptAccountFields m_kept{this, [this] { reloadRows(); }, {QStringLiteral("mobile"), QStringLiteral("email")}};
};
