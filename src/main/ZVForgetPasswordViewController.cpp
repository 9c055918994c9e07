/*
 * Builds the recovery menu from two ZVForgetPasswordTypeView rows, each 73 high: phone at y 80 and
 * e-mail right below it at 153. Thin grey lines mark the top, the gap between the rows and the
 * bottom. Each row's touch-up-inside pushes its recovery screen onto the navigation stack.
 */
#include "ZVForgetPasswordViewController.h"

#include "Color.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "ZVCommonFunctions.h"
#include "ZVForgetPasswordTypeView.h"
#include "ZVPhoneResetViewController.h"
#include "ZVZVMailFindViewController1.h"

void ZVForgetPasswordViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The sign-in screen below hides the bar.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ZVForgetPasswordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("忘记密码"));
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    const double W = view()->bounds().width();

    // The width W is read once from the view's bounds at load time; each row is added to the view
    // as it is made.
    auto makeRow = [this, W](double y, const QString& image, const QString& title, const QString& detail) {
        auto* row = new ZVForgetPasswordTypeView({0, y, W, 73});
        row->setBackgroundColor(ui::colors::white());
        row->imageView()->setImage(ui::Image::named(image));
        row->titleLabel()->setText(title);
        row->detailTextLabel()->setText(detail);
        view()->addSubview(row);
        return row;
    };
    m_phoneRow = makeRow(80, QStringLiteral("login_image_background_phone"), QStringLiteral("手机短信找回密码"),
                         QStringLiteral("接收手机短信,通过短信验证码重置密码"));
    // The row control fires on a tap anywhere inside it.
    m_phoneRow->addTarget([this] { phoneAction(); }, ui::ControlEvent::TouchUpInside, this);
    m_emailRow = makeRow(153, QStringLiteral("login_image_background_email"), QStringLiteral("电子邮箱找回密码"),
                         QStringLiteral("通过发送电子邮件,以邮件方式重置密码"));
    m_emailRow->addTarget([this] { emailAction(); }, ui::ControlEvent::TouchUpInside, this);

    auto makeLine = [this, W](double x, double y) {
        auto* line = new ui::View({x, y, W, 1});
        line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#dad9de")));
        view()->addSubview(line);
        return line;
    };
    // Added after the rows so the lines draw over the row edges. The middle line starts 10 in and
    // the outer two at 0; the bottom line sits at the e-mail row's maxY, 153 + 73 = 226.
    m_view1 = makeLine(0, m_phoneRow->frame().y());
    m_view2 = makeLine(10, m_emailRow->frame().y());
    m_view3 = makeLine(0, m_emailRow->frame().maxY());
}

void ZVForgetPasswordViewController::phoneAction()
{
    // Without a navigation controller the tap does nothing.
    if (auto* nav = navigationController())
        nav->pushViewController(new ZVPhoneResetViewController(), true);
}

void ZVForgetPasswordViewController::emailAction()
{
    if (auto* nav = navigationController())
        nav->pushViewController(new ZVZVMailFindViewController1(), true);
}
