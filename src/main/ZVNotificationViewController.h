#pragma once
#include "RefreshHeader.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVAskAgainLater.h"
#include "ZVContentLoad.h"
#include "ZVLostDeletion.h"
#include "ZVNoticationModel.h"
#include "changeViewController.h"

#include <QStringList>
#include <memory>
#include <optional>


namespace ui {
class Button;
class Control;
class Label;
} // namespace ui

// The right-hand drawer of unread received notifications that every content screen owns. It
// lists them page by page, marks them read, and reports a tapped row to its delegate by the
// row's content type; its two foot buttons post "AlreadyRightHidden" and "rightHidden". The
// owner positions its view, adds it to and removes it from the screen, and tells it as it comes
// into view and leaves it (its appearance).
//
// A mark whose answer was lost (by any road: a row's "标为已读", a row opened, "全部标记已读") may
// have been made or not: the list's first page, read at once, says which, as the rows marked are
// on it or gone. While it cannot be had the drawer asks again by itself, kLostRetryDelay seconds
// later while in view, or as it comes back into view, until the school answers.
class ZVNotificationViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kLostRetryDelay = ZVAskAgainLater::kLostRetryDelay;

    ZVNotificationViewController();
    ~ZVNotificationViewController() override;

    changeViewController* delegate() const { return m_delegate; }
    void setDelegate(changeViewController* delegate) { m_delegate = delegate; }

    const QList<std::shared_ptr<ZVNoticationModel>>& dataArray() const { return m_dataArray; }
    const QStringList& notIDArr() const { return m_notIDArr; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::Label* nofLabel() const { return m_nofLabel; }
    ui::Button* allSignButton() const { return m_allSignButton; }
    ui::Button* alreadyNotButton() const { return m_alreadyNotButton; }
    ui::Button* sendNotButton() const { return m_sendNotButton; }
    ui::Label* label() const { return m_label; }
    // Laid in the list while its first page could not be loaded; a tap or a pull-down asks again.
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // First page (pull-down, and after every accepted mark) and next page (load-more).
    void postUrl();
    void postFootUrl();
    // Marks one row (its "标为已读", by the button's tag), a routed row, or every listed row.
    void alreadybuttonClick(ui::Control* button);
    void sign(const QString& inBoxId);
    void allSignClick();
    void alreadyClick();
    void sendClick();

    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    // A try the drawer makes by itself (`quiet`) tells no refusal: the list shows what it can.
    void loadPage(bool first, bool quiet = false);
    // The first page did not come: the rows or the empty text of an earlier answer stay; a list
    // never answered says why where its rows would be, rather than "暂无通知".
    void firstPageFailed(const QString& reason);
    // `tells`: the user asked for the mark, and hears that a retry is safe when it is not known
    // to have been made; a row opened marks it by the way, and the drawer shows what came of it.
    void markRead(const QString& userKey, const QStringList& ids, bool tells);

    // Marks whose answer was lost, until a first page of the list tells whether the school made
    // them: the rows marked, as the list orders them.
    struct LostMark {
        ZVLostDeletion rows;
        bool tells = false;
        bool toldRetry = false;
        // A judgement that reads further pages is heard only while no later one has begun.
        quint64 judgement = 0;
    };
    void markLost(const QStringList& ids, bool tells);
    // What the first page just answered (null: it could not be had) says of the lost marks.
    void settleLostMark(const ZVLostDeletion::Page* page);
    void lostMarkJudged(quint64 judgement, ZVLostChanges::Held held);
    // A page of the unread list older than `before`, read for a judgement without showing it.
    void readPage(qint64 before, std::function<void(const ZVLostDeletion::Page*)> got);
    void askAgain();

    changeViewController* m_delegate = nullptr;
    QList<std::shared_ptr<ZVNoticationModel>> m_dataArray;
    QStringList m_notIDArr;
    ui::TableView* m_tableView = nullptr;
    ui::View* m_topBar = nullptr;
    ui::Label* m_nofLabel = nullptr;
    ui::Button* m_allSignButton = nullptr;
    ui::Button* m_alreadyNotButton = nullptr;
    ui::Button* m_sendNotButton = nullptr;
    ui::Label* m_label = nullptr;
    // Shown once a first page has been answered: the list shows what the school holds. The drawer
    // owns the page, so a tap on it finds the drawer alive.
    ZVContentLoad m_load{[this] { m_tableView->refreshHeader()->beginRefreshing(); }};
    std::optional<LostMark> m_lostMark;
    quint64 m_marksJudged = 0;
    // The most rows a page of the list has held: a page with fewer is its end.
    qsizetype m_fullPage = 0;
    ZVAskAgainLater m_askAgain{this};
    bool m_askWhenShown = false;
};
