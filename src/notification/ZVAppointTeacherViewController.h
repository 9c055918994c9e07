#pragma once
#include "ViewController.h"
#include "ZVNotDeliteModel.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class TextView;
} // namespace ui

// One received appointment notice (content type "2"): its title in the title bar, the sender
// (the first person of the detail's familyInfos) with picture and name, the time as the server
// wrote it, and the text. The title bar's "more" button offers to delete this user's copy (by
// inbox id); a delete that the server accepts tells the centre to reload its received list and
// leaves the screen open. Every failure here is silent.
class ZVAppointTeacherViewController : public ui::ViewController {
    Q_OBJECT
public:
    // The text starts this far below the top of the view.
    static constexpr double kDetailTop = 85;

    ZVAppointTeacherViewController();
    ~ZVAppointTeacherViewController() override;

    QString notificationid() const { return m_notificationid; }
    void setNotificationid(const QString& v) { m_notificationid = v; }
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& v) { m_contentType = v; }
    QString inboxId() const { return m_inboxId; }
    void setInboxId(const QString& v) { m_inboxId = v; }

    // An empty record until the detail's reply replaces it.
    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }

    void viewDidLoad() override;

    void postNotDetail();
    void rightClick();
    void postDeleteNot();
    static float heightForString(const QString& text, float fontSize, float width);

    ui::Button* moreButton() const { return m_moreButton; }
    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::TextView* detailTextView() const { return m_detailTextView; }
    double detailHeight() const { return m_detailHeight; }

private:
    void data();

    QString m_notificationid;
    QString m_contentType;
    QString m_inboxId;
    std::shared_ptr<ZVNotDeliteModel> m_notModel;

    ui::Button* m_moreButton = nullptr;
    ui::ImageView* m_avatarImageView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::TextView* m_detailTextView = nullptr;
    double m_detailHeight = 0;
};
