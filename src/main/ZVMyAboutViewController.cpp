/*
 * Builds the about screen from labels and two document buttons, and places them in
 * viewDidLayoutSubviews so the bottom row follows the view's actual height. Each button carries a
 * tag. buttonClick turns that tag into a title and a help-server address, then pushes a web screen
 * with them.
 */
#include "ZVMyAboutViewController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "ZVBaseWebViewController.h"
#include "ZVCommonFunctions.h"
#include "ZVConfig.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {
// Two buttons of 125 by 35 with 20 between them, centred as a pair.
constexpr double kAboutButtonWidth = 125;
constexpr double kAboutButtonHeight = 35;
constexpr double kAboutButtonGap = 20;

// Makes a centred label in one font and a given hex colour. The caller adds it and sets its frame.
ui::Label* aboutLabel(const QString& text, double fontSize, const QString& color)
{
    auto* label = new ui::Label();
    label->setText(text);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZVColorFromHexString(color));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}
} // namespace

void ZVMyAboutViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    setTitle(QStringLiteral("关于"));
    addSubView();
}

ui::Button* ZVMyAboutViewController::makeDocumentButton(const QString& title, int tag)
{
    // The tag goes into the click handler, so one buttonClick serves both documents.
    auto* button = new ui::Button();
    button->setBackgroundImage(ui::Image::named(QStringLiteral("myInfo_about_subView_button")));
    button->setTitle(title);
    button->setTitleColor(ui::colors::black());
    button->setAdjustsImageWhenHighlighted(false);
    button->setTag(tag);
    button->addTarget([this, tag] { buttonClick(tag); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(button);
    return button;
}

void ZVMyAboutViewController::addSubView()
{
    // The version comes from the application's own version string.
    m_versionLabel = aboutLabel(QStringLiteral("version %1").arg(QCoreApplication::applicationVersion()), 13, QStringLiteral("#666666"));
    view()->addSubview(m_versionLabel);
    m_serviceButton = makeDocumentButton(QStringLiteral("服务协议"), kServiceTag);
    m_privacyButton = makeDocumentButton(QStringLiteral("隐私权"), kPrivacyTag);
    m_logo = new ui::ImageView(ui::Image::named(QStringLiteral("myInfo_about_zarvo_logo")));
    view()->addSubview(m_logo);
    m_nameLabel = aboutLabel(QGuiApplication::applicationDisplayName(), 24, QStringLiteral("#333333"));
    view()->addSubview(m_nameLabel);
    m_sloganLabel = aboutLabel(QStringLiteral("为您优化教与学"), 16, QStringLiteral("#666666"));
    view()->addSubview(m_sloganLabel);
    // Called here for the first frames. It runs again whenever the view lays out its subviews.
    viewDidLayoutSubviews();
}

void ZVMyAboutViewController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    // Returns early when layout comes before addSubView has made the views.
    if (!m_versionLabel)
        return;
    // Laid out again once the view has its final size in the stack, so that what stands on the
    // bottom edge stays on screen.
    const double w = view()->width();
    const double h = view()->height();
    m_versionLabel->setFrame({20, h - 20 - 20, w - 40, 20});
    // Example with w 375: side is (375 - 250 - 20) / 2 = 52.5, so the buttons stand at 52.5 and
    // 197.5, 20 apart. Their tops are at h - 126, and the version line is at h - 40.
    const double side = (w - 2 * kAboutButtonWidth - kAboutButtonGap) / 2;
    const double buttonTop = h - 91 - kAboutButtonHeight;
    m_serviceButton->setFrame({side, buttonTop, kAboutButtonWidth, kAboutButtonHeight});
    m_privacyButton->setFrame({w - side - kAboutButtonWidth, buttonTop, kAboutButtonWidth, kAboutButtonHeight});
    // The top stack is fixed: the logo from 42 to 137, the name from 154 and the slogan from 192.
    m_logo->setFrame({(w - 95) / 2, 42, 95, 95});
    m_nameLabel->setFrame({(w - 200) / 2, m_logo->frame().maxY() + 17, 200, 30});
    m_sloganLabel->setFrame({(w - 200) / 2, m_nameLabel->frame().maxY() + 8, 200, 20});
}

QString ZVMyAboutViewController::documentTitle(int tag)
{
    // Any tag other than kServiceTag gives the privacy document.
    return tag == kServiceTag ? QStringLiteral("服务协议") : QStringLiteral("隐私权");
}

QString ZVMyAboutViewController::documentURL(int tag)
{
    const QString path = tag == kServiceTag ? QStringLiteral("/protocol/service_protocol.html")
                                            : QStringLiteral("/protocol/privacy_protocol.html");
    // The path is appended to ZVConfig::helpURL().
    return ZVConfig::helpURL() + path;
}

void ZVMyAboutViewController::buttonClick(int tag)
{
    auto* web = new ZVBaseWebViewController();
    web->setTitle(documentTitle(tag));
    web->setUrl(documentURL(tag));
    // Without a navigation controller nothing would show the web screen, so it is deleted.
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
}
