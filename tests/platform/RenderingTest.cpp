// Named images and screenshots: named images come from the installed provider, unknown names
// give a placeholder, and a screen with Chinese text renders that text.
#include "Button.h"
#include "Font.h"
#include "Image.h"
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
#include <algorithm>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Pixels of the region that differ clearly from its background colour.
int inkPixels(const QImage& img, const QRect& region, const QColor& background)
{
    // A pixel counts when the differences of its red, green and blue from the background add up to
    // more than 120, so faint anti-aliased fringes are left out. Example: mid-grey (128,128,128)
    // on white gives 3 × 127 = 381 and counts, while (230,230,230) gives 75 and does not.
    int n = 0;
    // Both loops include their last value, since QRect::bottom() and right() name the last row and
    // column, not one past them.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 120)
                ++n;
        }
    return n;
}

// Installs a provider for one test and puts the one before back.
class ProviderScope {
public:
    // Keeps the current provider before installing the new one. The destructor writes it back, so
    // a test that fails midway still leaves later tests the provider they had.
    explicit ProviderScope(Image::Provider provider) : m_saved(Image::provider()) { Image::setProvider(std::move(provider)); }
    ~ProviderScope() { Image::setProvider(m_saved); }

private:
    Image::Provider m_saved;
};

// An opaque bitmap of one colour, which the tests read back at (1,1) or (0,0) and compare exactly.
QImage filledBitmap(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

TEST(Images, NamedImagesComeFromTheInstalledProvider)
{
    QStringList asked;
    // The lambda holds asked by reference. scope is declared after asked, so it is destroyed first
    // and restores the old provider while asked still exists.
    ProviderScope scope([&asked](const QString& name) {
        asked.append(name);
        if (name == u"dot")
            return filledBitmap(8, 6, Qt::red);
        if (name == u"tick.png")
            return filledBitmap(4, 4, Qt::green);
        // Calls Image::named from inside the provider itself; the table below expects this nested
        // lookup to give the same red result as "dot".
        if (name == u"alias")   // a provider may look other names up
            return Image::named(QStringLiteral("dot")).qimage();
        return QImage();
    });
    struct Case {
        const char* name;
        bool found;
        Size size;
        QColor colour;
    };
    const Case cases[] = {
        {"dot", true, {4, 3}, Qt::red},        {"dot.png", true, {4, 3}, Qt::red}, {"dot@2x.png", true, {4, 3}, Qt::red},
        {"dot.jpg", true, {4, 3}, Qt::red},    {"tick", true, {2, 2}, Qt::green},  {"tick.png", true, {2, 2}, Qt::green},
        {"alias", true, {4, 3}, Qt::red},      {"cross", false, {40, 40}, {}},     {"dot@2x.gif", false, {40, 40}, {}},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // Even for an unknown name, named() gives an Image whose name() is the name as asked,
        // suffix included.
        EXPECT_EQ(Image::hasNamed(name), c.found) << c.name;
        const Image img = Image::named(name);
        EXPECT_EQ(img.size(), c.size) << c.name;
        EXPECT_EQ(img.scale(), Image::namedScale) << c.name;
        EXPECT_EQ(img.name(), name) << c.name;
        if (c.found) {
            // Colour is checked only where a bitmap was found; a placeholder has no expected
            // colour.
            EXPECT_EQ(img.qimage().pixelColor(1, 1), c.colour) << c.name;
        }
    }
    // The provider is asked once per name; later lookups give the same bitmap, whichever way
    // the name is written.
    asked.clear();
    // Every name used from here on was already looked up in the loop. The empty-list check at the
    // end fails if any of these calls reaches the provider again.
    EXPECT_EQ(Image::named(QStringLiteral("dot")), Image::named(QStringLiteral("dot")));
    EXPECT_EQ(Image::named(QStringLiteral("dot@2x.png")), Image::named(QStringLiteral("dot")));
    EXPECT_NE(Image::named(QStringLiteral("tick")), Image::named(QStringLiteral("dot")));
    EXPECT_TRUE(Image::hasNamed(QStringLiteral("tick")));
    // "cross" was a miss in the loop, so an unknown name is also answered without asking the
    // provider again.
    EXPECT_FALSE(Image::hasNamed(QStringLiteral("cross")));
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join(u','));
}

TEST(Images, ANewProviderReplacesTheOldOnesImages)
{
    // The outer scope installs red, and before keeps the red image alive across the inner scopes.
    ProviderScope first([](const QString& name) { return name == u"dot" ? filledBitmap(2, 2, Qt::red) : QImage(); });
    const Image before = Image::named(QStringLiteral("dot"));
    {
        // The same name under a new provider must come out blue, so images cached from the old
        // provider are not reused. The Image already handed out must still show red.
        ProviderScope second([](const QString& name) { return name == u"dot" ? filledBitmap(2, 2, Qt::blue) : QImage(); });
        EXPECT_EQ(Image::named(QStringLiteral("dot")).qimage().pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_EQ(before.qimage().pixelColor(0, 0), QColor(Qt::red));   // handed out before: kept
        // With a null provider no name is known, and named() falls back to the 40x40 placeholder.
        ProviderScope none(nullptr);
        EXPECT_FALSE(Image::hasNamed(QStringLiteral("dot")));
        EXPECT_EQ(Image::named(QStringLiteral("dot")).size(), Size(40, 40));
    }
    // When the inner scopes restore the red provider, lookups give red again; nothing cached under
    // blue or under no provider survives the switch back.
    EXPECT_EQ(Image::named(QStringLiteral("dot")).qimage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(Images, AnUnknownNameGivesANeutralPlaceholder)
{
    // No ProviderScope here, so the test depends only on the current provider not knowing this
    // name.
    EXPECT_FALSE(Image::hasNamed(QStringLiteral("no_such_image")));
    const Image img = Image::named(QStringLiteral("no_such_image"));
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), Size(40, 40));
    // Neutral: something to see, all of it grey.
    int drawn = 0, coloured = 0;
    for (int y = 0; y < img.qimage().height(); ++y)
        for (int x = 0; x < img.qimage().width(); ++x) {
            const QColor c = img.qimage().pixelColor(x, y);
            // Reading a premultiplied pixel un-premultiplies it. At low alpha, rounding can tint a
            // grey, so such pixels are not judged.
            if (c.alpha() < 64)
                continue;   // edges: too faint to judge after un-premultiplying
            ++drawn;
            // Grey means the largest and smallest channel are at most 3 apart: (120,120,123) is
            // grey, (120,120,124) is coloured.
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 3)
                ++coloured;
        }
    // Requires a real drawn area, not a blank or a thin outline.
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(coloured, 0);
}

TEST(Screenshot, ChineseTextRendersOnASampleScreen)
{
    // A 320x568 window; the screenshot below is expected at exactly that size.
    zvtest::ScreenHarness h({320, 568});
    auto* screen = new ViewController();
    screen->setTitle(QStringLiteral("云作业"));
    screen->setEdgesForExtendedLayout(RectEdge::None);
    auto& look = NavigationBar::appearance();
    // appearance() is shared state that later screens read. A copy is kept here and written back
    // once the screenshot is taken.
    const NavigationBar::Appearance saved = look;
    look.barTintColor = QColor(0xFC, 0x6C, 0x26);
    look.tintColor = QColor(255, 255, 255);
    look.titleColor = QColor(255, 255, 255);
    look.titleFont = Font::systemFont(19);
    look.hasTitleFont = true;
    // The bar buttons' actions do nothing; the buttons are there only so the bar is drawn with its
    // items.
    screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(
        Image::named(QStringLiteral("cloudTeach_button_menu")).withRenderingMode(Image::RenderingMode::AlwaysOriginal),
        BarButtonItem::Style::Plain, [] {}));
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(
        Image::named(QStringLiteral("cloudTeach_butotn_massageNotice")).withRenderingMode(Image::RenderingMode::AlwaysOriginal),
        BarButtonItem::Style::Plain, [] {}));
    // Opened inside navigation so the bar and its title are drawn. With RectEdge::None set above,
    // the root view starts below the bar.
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

    // The screenshot is written to a file and its path returned; the image is then loaded back
    // from that path.
    const QString path = h.screenshot(QStringLiteral("platform_sample_screen"));
    // Restored before the assertions, so a failing ASSERT below cannot leave the orange look for
    // later tests.
    look = saved;
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(320, 568));

    // The font really has the characters (no boxes in their place).
    const QFontMetricsF fm(title->font());
    // inFont checks the font's glyph coverage. A missing character would be drawn as a box, and
    // the pixel counts below could not tell a box from a glyph.
    for (QChar ch : QStringLiteral("暂无通知云作业立即登录"))
        EXPECT_TRUE(fm.inFont(ch)) << int(ch.unicode());
    // Expects the resolved family name to contain "CJK", so the test needs such a font to be
    // present.
    EXPECT_TRUE(QFontInfo(title->font()).family().contains(QStringLiteral("CJK")));

    // The label's strip holds dark glyph pixels; a strip of the same size without text holds none.
    const Rect t = title->frameInWindow();
    // The label spans the whole 320-point width with its text centred, so x+100 to x+220 lies
    // inside the short text. The empty strip is the same box 25 points lower, below the 20-point
    // label and above the field at y 140.
    const QRect textRegion(int(t.x()) + 100, int(t.y()), 120, int(t.height()));
    const QRect emptyRegion(int(t.x()) + 100, int(t.y()) + 25, 120, int(t.height()));
    // Dark grey 0x33 on white differs by 3 × 204 = 612, far past the 120 threshold, so each glyph
    // pixel counts.
    EXPECT_GT(inkPixels(shot, textRegion, QColor(255, 255, 255)), 60);
    EXPECT_EQ(inkPixels(shot, emptyRegion, QColor(255, 255, 255)), 0);
    // Different texts give different glyphs (not one replacement box for every character).
    const QImage before = shot.copy(textRegion);
    title->setText(QStringLiteral("暂无作业"));
    // Only the label's text changed, so any difference inside the same strip comes from the new
    // glyphs. The second screenshot has its own name, so the first file is kept.
    const QImage after = QImage(h.screenshot(QStringLiteral("platform_sample_screen_changed"))).copy(textRegion);
    EXPECT_NE(before, after);
    // The white title on the orange bar renders too.
    const QRect bar(100, 25, 120, 35);
    EXPECT_GT(inkPixels(shot, bar, QColor(0xFC, 0x6C, 0x26)), 60);
}

// A ring along the edge of a round view that clips its contents (a picker's empty circle) is
// drawn alike all round: the view's cut leaves out none of its outer pixels on one side only.
TEST(RoundViews, ARingAlongTheEdgeIsTheSameAllRound)
{
    // 25x25 has a centre pixel and 24x24 does not, 40x40 is larger, and 60x30 takes its radius of
    // 15 from the shorter side.
    const Size sizes[] = {{25, 25}, {24, 24}, {40, 40}, {60, 30}};
    zvtest::ScreenHarness h({200, 200});
    auto* screen = new ViewController();
    h.open(screen);
    screen->view()->setBackgroundColor(QColor(255, 255, 255));
    for (const Size& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width).arg(size.height).toStdString());
        auto* ring = new View(Rect{20, 20, size.width, size.height});
        ring->setBorderWidth(1);
        ring->setBorderColor(QColor(0x66, 0x66, 0x66));
        // Half the shorter side, so a square becomes a circle and 60x30 a stadium.
        ring->setCornerRadius(std::min(size.width, size.height) / 2);
        ring->setClipsToBounds(true);
        screen->view()->addSubview(ring);
        // Each ring is added, settled, grabbed and removed in one pass, so every size is measured
        // alone on the white view.
        h.settle();
        // Grabs exactly the ring's frame from the window and drops alpha, so each pixel can be
        // compared with its mirrored copy.
        const QImage drawn = h.window()->grab(ring->frameInWindow().toQt().toRect()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), QSize(int(size.width), int(size.height)));
        int worst = 0;
        // Each pixel is compared with its left-right, top-bottom and both-way mirrored copies;
        // only the largest grey difference is kept.
        for (const QImage& mirror : {drawn.mirrored(true, false), drawn.mirrored(false, true), drawn.mirrored(true, true)})
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    worst = std::max(worst, std::abs(qGray(drawn.pixel(x, y)) - qGray(mirror.pixel(x, y))));
        // Up to 24 grey levels allow for anti-aliasing. A border pixel (grey 102) facing a missing
        // one on white (255) differs by 153.
        EXPECT_LE(worst, 24);
        ring->removeFromSuperview();
    }
}

} // namespace

TEST(ButtonTint, ASystemButtonsTitleFollowsItsTintWheneverItChanges)
{
    // Strong keeps the holder alive for the test; the two buttons become its subviews.
    ui::Strong<ui::View> holder(new ui::View(ui::Rect(0, 0, 200, 100)));
    auto* button = new ui::Button(ui::Button::Type::System);
    button->setTitle(QStringLiteral("全部标记已读"));
    // The tint is set after the title, so the title colour must follow a tint change, not only
    // take the tint when the title is set.
    button->setTintColor(QColor(3, 169, 244));  // after the title
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(3, 169, 244));

    auto* plain = new ui::Button(ui::Button::Type::System);
    plain->setTitle(QStringLiteral("发通知"));
    holder->setTintColor(QColor(255, 0, 0));
    holder->addSubview(plain);  // inherits the tint of its new superview
    holder->addSubview(button);
    // plain has no tint of its own, so it shows the holder's red and then follows the holder to
    // green. button keeps the blue set on itself.
    EXPECT_EQ(plain->titleLabel()->textColor(), QColor(255, 0, 0));
    holder->setTintColor(QColor(0, 128, 0));
    EXPECT_EQ(plain->titleLabel()->textColor(), QColor(0, 128, 0));
    EXPECT_EQ(button->titleLabel()->textColor(), QColor(3, 169, 244));  // its own tint stays
}
