#pragma once
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVNotDeliteModel.h"
#include "ZVReceivedDetailIds.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui
class ZVNotTextDetailView;

// A homework-reminder notification: the sender's picture, name and position, the time and the
// text, with a look button that has no action yet. No content type leads here; the detail is
// loaded only when postNotDetail is called, which nothing in the app does yet.
class ZVHomeWorkViewController : public ui::ViewController, public ZVReceivedDetailIds {
    Q_OBJECT
public:
    ZVHomeWorkViewController();
    ~ZVHomeWorkViewController() override;

    // This screen spells the inbox id so.
    QString inBoxId() const { return inboxId(); }
    void setInBoxId(const QString& v) { setInboxId(v); }
    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }

    void viewDidLoad() override;

    // "notify/GetNotificationDetail" with exactly {userid, token, notificationid}, under
    // "加载中..."; a reply of state 1 is shown, a refusal or a network failure says why with
    // "点击重新加载" over the page, and a tap asks again.
    void postNotDetail();
    static float heightForString(const QString& text, float fontSize, float width);
    // The date of the record's milliseconds in its plain written form, in UTC with the offset.
    static QString plainDateText(const QString& milliseconds);

    // The outlets: the picture, name, time and text in the page, the position beside the name.
    ZVNotTextDetailView* page() const { return m_page; }
    ui::Label* positionLabel() const { return m_positionLabel; }
    double detailTextViewHeight() const { return m_detailTextViewHeight; }
    ui::Button* lookButton() const { return m_lookButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    void dateDraw();

    std::shared_ptr<ZVNotDeliteModel> m_notModel;
    ZVNotTextDetailView* m_page = nullptr;
    ui::Label* m_positionLabel = nullptr;
    double m_detailTextViewHeight = 0;
    ui::Button* m_lookButton = nullptr;
    ZVContentLoad m_load;
};
