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

// A homework-reminder notification: the sender's picture, name and position, the time and the
// text, with a look button that has no action yet. No content type leads here; the detail is
// loaded only when postNotDetail is called, which nothing in the app does yet.
class ZVHomeWorkViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr double kDetailTop = 85;

    ZVHomeWorkViewController();
    ~ZVHomeWorkViewController() override;

    QString notificationid() const { return m_notificationid; }
    void setNotificationid(const QString& v) { m_notificationid = v; }
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& v) { m_contentType = v; }
    QString inBoxId() const { return m_inBoxId; }
    void setInBoxId(const QString& v) { m_inBoxId = v; }
    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }

    void viewDidLoad() override;

    // "notify/GetNotificationDetail" with exactly {userid, token, notificationid}; any reply is
    // shown, a transport failure changes nothing.
    void postNotDetail();
    static float heightForString(const QString& text, float fontSize, float width);
    // The date of the record's milliseconds in its plain written form, in UTC with the offset.
    static QString plainDateText(const QString& milliseconds);

    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* positionLabel() const { return m_positionLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::TextView* detailTextView() const { return m_detailTextView; }
    double detailTextViewHeight() const { return m_detailTextViewHeight; }
    ui::Button* lookButton() const { return m_lookButton; }

private:
    void dateDraw();

    QString m_notificationid;
    QString m_contentType;
    QString m_inBoxId;
    std::shared_ptr<ZVNotDeliteModel> m_notModel;

    ui::ImageView* m_avatarImageView = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_positionLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::TextView* m_detailTextView = nullptr;
    double m_detailTextViewHeight = 0;
    ui::Button* m_lookButton = nullptr;
};
