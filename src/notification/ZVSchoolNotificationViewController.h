#pragma once
#include "ImageView.h"
#include "ViewController.h"
#include "ZVReceivedDetailIds.h"
#include "ZVContentLoad.h"
#include "ZVNotDeliteModel.h"

#include <QPointer>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextView;
} // namespace ui

// One received school notification (content types "3" and "4"): the sender's picture, name and
// position, the time, a strip of attached pictures that open full size, and the body. The title
// bar's delete button asks first, then removes this user's copy (by inbox id), tells the centre
// to reload its received list ("begainReceivePost") and leaves.
//
// The notification is loaded when the view loads, under "正在加载..."; a load that fails says why
// ("加载失败", or "加载失败..." for a network failure) with "点击重新加载" in place of the notice,
// and a tap asks again. Opening it marks nothing read (the drawer does that itself).
class ZVSchoolNotificationViewController : public ui::ViewController, public ZVReceivedDetailIds {
    Q_OBJECT
public:
    // Where the parts sit, in points from the top left of the view.
    static constexpr double kAttachmentsTop = 95;
    static constexpr double kAreaHeight = 160;
    static constexpr double kThumbStep = 91;

    ZVSchoolNotificationViewController();
    ~ZVSchoolNotificationViewController() override;

    // The detail reply; none until one with state 1 has arrived.
    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void postNotDetail();
    void rightClick();
    void postDelete();
    void tapClick(int index);

    ui::View* view1() const { return m_view1; }
    ui::Button* deleteButton() const { return m_deleteButton; }
    ui::ImageView* avatarImageView() const { return m_avatar; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::View* lineView() const { return m_lineView; }
    ui::Label* positionLabel() const { return m_positionLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::View* attachmentsView() const { return m_attachmentsView; }
    ui::Label* attachmentsLabel() const { return m_attachmentsLabel; }
    ui::ScrollView* attachmentsScrollView() const { return m_attachmentsScroll; }
    QList<ui::ImageView*> thumbnails() const { return m_thumbnails; }
    ui::View* bodyView() const { return m_bodyView; }
    ui::TextView* contentTextView() const { return m_contentTextView; }
    // The full-size picture shown last (nullptr before the first tap).
    ui::ImageView* avaImageView() const { return m_avaImageView; }

private:
    void data();
    void layoutAttachments(double width);
    void layoutBody(double top, double width);

    std::shared_ptr<ZVNotDeliteModel> m_notModel;
    ZVContentLoad m_load{{}, QStringLiteral("正在加载...")};

    ui::View* m_view1 = nullptr;
    ui::Button* m_deleteButton = nullptr;
    ui::ImageView* m_avatar = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::View* m_lineView = nullptr;
    ui::Label* m_positionLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::View* m_attachmentsView = nullptr;
    ui::Label* m_attachmentsLabel = nullptr;
    ui::ScrollView* m_attachmentsScroll = nullptr;
    QList<ui::ImageView*> m_thumbnails;
    ui::View* m_bodyView = nullptr;
    ui::TextView* m_contentTextView = nullptr;
    QPointer<ui::ImageView> m_avaImageView;
};
