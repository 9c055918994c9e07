// Named images and screenshots: every image name the screens use resolves to a drawing of the
// app's own, and a screen with Chinese text renders that text.
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageCatalog.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "TextField.h"
#include "ViewController.h"
#include "Window.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Pixels of the region that differ clearly from its background colour.
int inkPixels(const QImage& img, const QRect& region, const QColor& background)
{
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 120)
                ++n;
        }
    return n;
}

TEST(Images, EveryNameTheScreensUseResolves)
{
    // Names as the screens write them: with and without ".png", with a blank inside, and the
    // frames of animations built with a number.
    const QStringList names = {QStringLiteral("navigationbar_back"), QStringLiteral("success.png"), QStringLiteral("error.png"),
                               QStringLiteral("workmanager_image_ encourage"), QStringLiteral("notificationCenter_image_ accessory"),
                               QStringLiteral("cloudLearn_english_type_download3"), QStringLiteral("cloudLearn_english_word_complete2"),
                               QStringLiteral("zarvo_key_university_big"), QStringLiteral("file_type_pdf"), QStringLiteral("menu_left_index_icon"),
                               QStringLiteral("LaunchImage-800-667h"), QStringLiteral("workDetail_4"), QStringLiteral("cloudTeach_img_ imaginaryLine"),
                               QStringLiteral("send Blackboard_btn_delete")};
    for (const QString& n : names) {
        EXPECT_TRUE(Image::hasNamed(n)) << qPrintable(n);
        EXPECT_FALSE(Image::named(n).isNull()) << qPrintable(n);
    }
    EXPECT_EQ(Image::named(QStringLiteral("navigationbar_back")).size(), Size(12, 21));
    EXPECT_EQ(Image::named(QStringLiteral("success")).size(), Size(37, 37));
    EXPECT_EQ(Image::named(QStringLiteral("LaunchImage-700-568h")).size(), Size(320, 568));
    EXPECT_GT(ImageCatalog::names().size(), 150);
    for (const QString& n : ImageCatalog::names()) {
        const QImage img = Image::named(n).qimage();
        EXPECT_FALSE(img.isNull()) << qPrintable(n);
        // Something is drawn: not a fully transparent bitmap.
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; y += std::max(1, img.height() / 40))
            for (int x = 0; x < img.width() && !drawn; x += std::max(1, img.width() / 40))
                drawn = qAlpha(img.pixel(x, y)) > 0;
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << qPrintable(n);
    }
}

TEST(Images, AnUnknownNameGivesANeutralPlaceholder)
{
    EXPECT_FALSE(Image::hasNamed(QStringLiteral("no_such_image")));
    const Image img = Image::named(QStringLiteral("no_such_image"));
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), Size(40, 40));
}

TEST(Images, ContactSheetOfEveryDrawing)
{
    zvtest::ScreenHarness h({375, 667});
    auto* vc = new ViewController();
    h.open(vc);
    vc->view()->setBackgroundColor(QColor(0xE8, 0xE8, 0xE8));
    const QStringList names = ImageCatalog::names();
    int page = 0;
    int i = 0;
    const auto shoot = [&] {
        h.screenshot(QStringLiteral("platform_images_%1").arg(page++));
        for (View* v : vc->view()->subviews())
            v->removeFromSuperview();
        i = 0;
    };
    for (const QString& n : names) {
        const Image img = Image::named(n);
        if (img.size().width > 130 || img.size().height > 130)
            continue;   // backgrounds and launch images fill a page of their own below
        const double x = 5 + (i % 5) * 74, y = 5 + (i / 5) * 80;
        auto* iv = new ImageView(Rect{x, y, 70, 58});
        iv->setContentMode(ContentMode::Center);
        iv->setImage(img);
        iv->setBackgroundColor(QColor(0xC8, 0xC8, 0xC8));   // white icons show too
        auto* l = new Label(Rect{x, y + 58, 70, 16});
        l->setFont(Font::systemFont(7));
        l->setTextAlignment(TextAlignment::Center);
        l->setText(n);
        vc->view()->addSubview(iv);
        vc->view()->addSubview(l);
        if (++i == 40)
            shoot();
    }
    if (i)
        shoot();
    auto* launch = new ImageView(Rect{0, 0, 375, 667});
    launch->setImage(Image::named(QStringLiteral("LaunchImage-800-667h")));
    vc->view()->addSubview(launch);
    h.screenshot(QStringLiteral("platform_images_launch"));
    EXPECT_GE(page, 4);
}

TEST(Screenshot, ChineseTextRendersOnASampleScreen)
{
    zvtest::ScreenHarness h({320, 568});
    auto* screen = new ViewController();
    screen->setTitle(QStringLiteral("云作业"));
    screen->setEdgesForExtendedLayout(RectEdge::None);
    auto& look = NavigationBar::appearance();
    const NavigationBar::Appearance saved = look;
    look.barTintColor = QColor(0xFC, 0x6C, 0x26);
    look.tintColor = QColor(255, 255, 255);
    look.titleColor = QColor(255, 255, 255);
    look.titleFont = Font::systemFont(19);
    look.hasTitleFont = true;
    screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(
        Image::named(QStringLiteral("cloudTeach_button_menu")).withRenderingMode(Image::RenderingMode::AlwaysOriginal),
        BarButtonItem::Style::Plain, [] {}));
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(
        Image::named(QStringLiteral("cloudTeach_butotn_massageNotice")).withRenderingMode(Image::RenderingMode::AlwaysOriginal),
        BarButtonItem::Style::Plain, [] {}));
    h.openInNavigation(screen);
    View* root = screen->view();
    root->setBackgroundColor(QColor(255, 255, 255));

    auto* picture = new ImageView(Rect{130, 20, 60, 60});
    picture->setImage(Image::named(QStringLiteral("zarvo_notication_default_gray")));
    root->addSubview(picture);
    auto* title = new Label(Rect{0, 87, 320, 20});
    title->setFont(Font::systemFont(15));
    title->setTextColor(QColor(0x33, 0x33, 0x33));
    title->setTextAlignment(TextAlignment::Center);
    title->setText(QStringLiteral("暂无通知"));
    root->addSubview(title);
    auto* field = new TextField(Rect{20, 140, 280, 44});
    field->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    field->setPlaceholder(QStringLiteral("Zarvo号/手机号/邮箱地址"));
    root->addSubview(field);
    auto* button = new Button(Rect{20, 200, 280, 44});
    button->setBackgroundColor(QColor(0xFC, 0x6C, 0x26));
    button->setCornerRadius(4);
    button->setTitle(QStringLiteral("立即登录"));
    root->addSubview(button);

    const QString path = h.screenshot(QStringLiteral("platform_sample_screen"));
    look = saved;
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(320, 568));

    // The font really has the characters (no boxes in their place).
    const QFontMetricsF fm(title->font());
    for (QChar ch : QStringLiteral("暂无通知云作业立即登录"))
        EXPECT_TRUE(fm.inFont(ch)) << int(ch.unicode());
    EXPECT_TRUE(QFontInfo(title->font()).family().contains(QStringLiteral("CJK")));

    // The label's strip holds dark glyph pixels; a strip of the same size without text holds none.
    const Rect t = title->frameInWindow();
    const QRect textRegion(int(t.x()) + 100, int(t.y()), 120, int(t.height()));
    const QRect emptyRegion(int(t.x()) + 100, int(t.y()) + 25, 120, int(t.height()));
    EXPECT_GT(inkPixels(shot, textRegion, QColor(255, 255, 255)), 60);
    EXPECT_EQ(inkPixels(shot, emptyRegion, QColor(255, 255, 255)), 0);
    // Different texts give different glyphs (not one replacement box for every character).
    const QImage before = shot.copy(textRegion);
    title->setText(QStringLiteral("暂无作业"));
    const QImage after = QImage(h.screenshot(QStringLiteral("platform_sample_screen_changed"))).copy(textRegion);
    EXPECT_NE(before, after);
    // The white title on the orange bar renders too.
    const QRect bar(100, 25, 120, 35);
    EXPECT_GT(inkPixels(shot, bar, QColor(0xFC, 0x6C, 0x26)), 60);
}

} // namespace

TEST(ButtonTint, ASystemButtonsTitleFollowsItsTintWheneverItChanges)
{
    ui::Strong<ui::View> holder(new ui::View(ui::Rect(0, 0, 200, 100)));
    auto* button = new ui::Button(ui::Button::Type::System);
    button->setTitle(QStringLiteral("全部标记已读"));
    button->setTintColor(QColor(3, 169, 244));  // after the title
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(3, 169, 244));

    auto* plain = new ui::Button(ui::Button::Type::System);
    plain->setTitle(QStringLiteral("发通知"));
    holder->setTintColor(QColor(255, 0, 0));
    holder->addSubview(plain);  // inherits the tint of its new superview
    holder->addSubview(button);
    EXPECT_EQ(plain->titleLabel()->textColor(), QColor(255, 0, 0));
    holder->setTintColor(QColor(0, 128, 0));
    EXPECT_EQ(plain->titleLabel()->textColor(), QColor(0, 128, 0));
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(3, 169, 244));  // its own tint stays
}
