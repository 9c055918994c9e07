/*
 * Shows a fixed notice with a sign-out button. Signing out asks the server, then clears the saved
 * credentials and returns the app to the login root.
 */
#include "ZVWarnViewController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ZVAppRoot.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVLoginCredentials.h"
#include "ZVUserHTTPTool.h"

void ZVWarnViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));
    setTitle(QStringLiteral("Zarvo云教学"));
    m_label = new ui::Label();
    m_label->setText(QStringLiteral("后期版本就能支持管理员的登录啦,\n敬请期待!"));
    m_label->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_label->setFont(ui::Font::systemFont(16));
    m_label->setNumberOfLines(0);
    m_label->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(m_label);
    navigationItem()->setRightBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("退出登录"), ui::BarButtonItem::Style::Plain, [this] { exitClick(); }));
    // Called once here so the label has its frame before the first layout pass.
    viewDidLayoutSubviews();
}

void ZVWarnViewController::viewDidLayoutSubviews()
{
    // The label keeps a 20-point margin on both sides at y 120; on a 375-wide view it is 335 wide
    // and 60 high.
    if (m_label)
        m_label->setFrame({20, 120, view()->width() - 40, 60});
}

void ZVWarnViewController::exitClick()
{
    ZVHUD::showMessage(QStringLiteral("正在退出..."), view());
    // The strong reference keeps the controller alive until an answer arrives, since the callbacks
    // use its view.
    ui::Strong<ZVWarnViewController> self(this);
    ZVUserHTTPTool::userLogoutWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        [self](std::shared_ptr<ZVBaseHTTPResult> result) {
            ZVHUD::hideHUDForView(self->view());
            // Both paths hide the busy message first. An answer that is not a server answer gets
            // the same text as a transport failure.
            if (!ZVLostChanges::isAnswer(result.get())) {
                ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
                return;
            }
            if (result->state == u"1") {
                ZVLoginCredentials::forget();
                ZVAppRoot::setRootViewControllerWithType(ZVRootTypeLogin);
            } else {
                ZVHUD::showError(QStringLiteral("退出失败"), self->view());
            }
        },
        [self](const ZVError&) {
            ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(ZVError::unansweredChangeText(), self->view());
        });
}
