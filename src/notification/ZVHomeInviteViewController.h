#pragma once
#include "ViewController.h"
#include "ZVReceivedDetailIds.h"
#include "ZVContentLoad.h"
#include "ZVNotDeliteModel.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui
class ZVNotPageHeaderView;

// One received family invitation (content type "1") on a page of its own, without the title
// bar: the inviter, the family's members as tiles (ten at most), and the answer buttons "马上加入"
// and "拒绝邀请", or, once the invitation has been answered or the relationship has ended, that
// state in their place. The header's "more" button offers to delete the notification, by the
// notification id of the detail reply.
//
// The header shows from the start; the invitation loads under "正在加载". A detail that fails to
// load says why in a toast and under the header, with "点击重新加载" (a tap asks again), so no
// answer is offered for an invitation nothing is known of; while an answer is on its way further
// taps send nothing. An answer whose reply is lost (or refused after one was) is settled by the
// invitation read again: the answer the school took is told as taken ("加入成功", "拒绝成功") or,
// when it was the other one, shown in place of the buttons ("该邀请已处理：已加入"); an invitation
// still open says "网络异常，可放心重试" and keeps its buttons.
class ZVHomeInviteViewController : public ui::ViewController, public ZVReceivedDetailIds {
    Q_OBJECT
public:
    static constexpr int kMaxMemberTiles = 10;

    ZVHomeInviteViewController();
    ~ZVHomeInviteViewController() override;

    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }
    QString eventId() const { return m_eventId; }
    bool isAnswering() const { return m_answering; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void postNotDetail();
    void backClick();
    void moreClick();
    void addClick();
    void refuseClick();
    void postAddFamily(const QString& type);
    void postDelete();

    ui::ScrollView* scrollView() const { return m_scrollView; }
    ZVNotPageHeaderView* headerImageView() const { return m_headerImageView; }
    ui::Label* headerTitleLabel() const;
    ui::Button* backButton() const;
    ui::Button* moreButton() const;
    ui::ImageView* inviterImageView() const { return m_inviterImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::Label* contentLabel() const { return m_contentLabel; }
    ui::Label* membersLabel() const { return m_membersLabel; }
    // The member tiles in order, each holding the picture and, below it, the name.
    QList<ui::View*> memberTiles() const { return m_memberTiles; }
    ui::Button* addButton() const { return m_addButton; }
    ui::Button* refuseButton() const { return m_refuseButton; }

private:
    void drawView();
    void drawHeader(double width);
    void drawInviter();
    void drawMembers(double top, double width);
    void drawButtons(double width);
    // The answer taken: told, and the screen left.
    void answerMade(const QString& type);
    // An answer got none (or a refusal came after one got none): the invitation is read again
    // and shows which answer the school took, if any.
    void settleAnswer(const QString& type);
    // The answer itself, to the school.
    void sendAnswer(const QString& type);
    // Reads the invitation about an answer that got none: taken as this one, it is told as taken;
    // taken otherwise, the buttons give way to it; open, `beforeSending` sends this answer (a
    // try after the lost one), else trying again is said to be safe.
    void readAnswer(const QString& type, bool beforeSending);
    // The buttons give way to the state of an invitation answered or ended.
    void showSettled(const QString& settled);

    std::shared_ptr<ZVNotDeliteModel> m_notModel;
    QString m_eventId;
    bool m_answering = false;
    bool m_answerLost = false;
    ZVContentLoad m_load{{}, QStringLiteral("正在加载")};

    ui::ScrollView* m_scrollView = nullptr;
    ZVNotPageHeaderView* m_headerImageView = nullptr;
    ui::ImageView* m_inviterImageView = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::Label* m_contentLabel = nullptr;
    ui::Label* m_membersLabel = nullptr;
    QList<ui::View*> m_memberTiles;
    ui::Button* m_addButton = nullptr;
    ui::Button* m_refuseButton = nullptr;
};
