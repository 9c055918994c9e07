#pragma once
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVNotDeliteModel.h"
#include "ZVReceivedDetailIds.h"

#include <memory>

namespace ui {
class Button;
}
class ZVNotTextDetailView;

// One received appointment notice (content type "2"): its title in the title bar, the sender
// (the first person of the detail's familyInfos) with picture and name, the time as the server
// wrote it, and the text. The title bar's "more" button offers to delete this user's copy (by
// inbox id); a delete that the server accepts tells the centre to reload its received list and
// leaves the screen open; the delete's failures are silent. The content type is sent nowhere.
// The detail loads under "加载中..."; a load that fails says why with "点击重新加载" over the
// page, and a tap asks again.
class ZVAppointTeacherViewController : public ui::ViewController, public ZVReceivedDetailIds {
    Q_OBJECT
public:
    ZVAppointTeacherViewController();
    ~ZVAppointTeacherViewController() override;

    // An empty record until the detail's reply replaces it.
    std::shared_ptr<ZVNotDeliteModel> notModel() const { return m_notModel; }

    void viewDidLoad() override;

    void postNotDetail();
    void rightClick();
    void postDeleteNot();
    static float heightForString(const QString& text, float fontSize, float width);

    ui::Button* moreButton() const { return m_moreButton; }
    // The outlets: the picture, the name (titleLabel), the time and the text.
    ZVNotTextDetailView* page() const { return m_page; }
    double detailHeight() const { return m_detailHeight; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    void data();

    std::shared_ptr<ZVNotDeliteModel> m_notModel;
    ui::Button* m_moreButton = nullptr;
    ZVNotTextDetailView* m_page = nullptr;
    double m_detailHeight = 0;
    ZVContentLoad m_load;
};
