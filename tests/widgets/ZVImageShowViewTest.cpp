// The attachment grid: tile frames worked out ahead, and the tiles the grid fills from them.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "WidgetScreen.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVImageShowFrame.h"
#include "ZVImageShowView.h"

#include <cmath>
#include <gtest/gtest.h>

using ui::Rect;

namespace ZVImageShowViewTest {

// Each factory takes an item count and a width and returns the tile frames together with the
// grid's total size; a count of 0 yields null.
TEST(ImageShowFrame, TilesForEveryKind)
{
    using Factory = std::shared_ptr<ZVImageShowFrame> (*)(qint64, double);
    const struct {
        const char* name;
        Factory make;
        int count;
        // imageFrames is compared whole against this list, so it must hold every tile's frame in
        // order.
        QList<Rect> some; // the first tiles and then the last
        double height;
    } cases[] = {
        {"two pictures", &ZVImageShowFrame::imagesFrameFromCount, 2, {Rect(15, 0, 128, 128), Rect(147, 0, 128, 128)}, 128},
        {"four pictures", &ZVImageShowFrame::imagesFrameFromCount, 4,
         {Rect(15, 0, 128, 128), Rect(147, 0, 128, 128), Rect(15, 132, 128, 128), Rect(147, 132, 128, 128)}, 260},
        {"seven pictures", &ZVImageShowFrame::imagesFrameFromCount, 7,
         {Rect(15, 0, 84, 84), Rect(103, 0, 84, 84), Rect(191, 0, 84, 84), Rect(15, 88, 84, 84), Rect(103, 88, 84, 84),
          Rect(191, 88, 84, 84), Rect(15, 176, 84, 84)},
         260},
        {"four files", &ZVImageShowFrame::filesFrameFromCount, 4,
         {Rect(15, 0, 80, 87), Rect(109, 0, 80, 87), Rect(203, 0, 80, 87), Rect(15, 101, 80, 87)}, 188},
        {"four courseware", &ZVImageShowFrame::courseWareFrameFromCount, 4,
         {Rect(15, 0, 80, 87), Rect(109, 0, 80, 87), Rect(203, 0, 80, 87), Rect(15, 101, 80, 87)}, 188},
        {"four classroom games", &ZVImageShowFrame::syncClassFrameFromCount, 4,
         {Rect(15, 0, 80, 87), Rect(109, 0, 80, 87), Rect(203, 0, 80, 87), Rect(15, 117, 80, 87)}, 234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses a width of 375, the same width the grid tests below use.
        auto f = c.make(c.count, 375);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->imageFrames, c.some);
        EXPECT_EQ(f->showViewSize, ui::Size(375, c.height));
        EXPECT_FALSE(c.make(0, 375));
    }
}

class Recorder : public ZVImageShowViewDelegate {
public:
    // The grid's tag is stored with the index so a test can check which grid reported the tap.
    void didSelectImageWithIndex(ZVImageShowView* view, qint64 index) override { taps.push_back({view->tag(), index}); }
    std::vector<std::pair<int, qint64>> taps;
};

class ImageShowView : public zvtest::WidgetScreen {
protected:
    // The screen is 375 wide, matching the width the tile frames are worked out for.
    ImageShowView() : zvtest::WidgetScreen({375, 667}) {}
    ZVImageShowView* addGrid()
    {
        // Each grid is tagged 7, reports to this fixture's recorder, and is added without a
        // settle.
        auto* grid = new ZVImageShowView(Rect(0, 80, 375, 300));
        grid->setTag(7);
        grid->setDelegate(&recorder);
        screenView()->addSubview(grid);
        return grid;
    }
    // Builds count resources that all share one file type (default "6"). Item i is named 文件i and
    // gets a full URL i.jpg and a small URL i_s.jpg.
    static ZVImageShowItems items(int count, const QString& fileType = QStringLiteral("6"))
    {
        ZVImageShowItems list;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<ZVResourceModel>();
            item->fileType = fileType;
            item->fileName = QStringLiteral("文件%1").arg(i);
            item->url = QStringLiteral("http://files.local/%1.jpg").arg(i);
            item->smallUrl = QStringLiteral("http://files.local/%1_s.jpg").arg(i);
            list.append(item);
        }
        return list;
    }
    Recorder recorder;
};

TEST_F(ImageShowView, PicturesShowThumbnailsExceptALoneOne)
{
    ZVImageShowView* grid = addGrid();
    // A lone picture loads its full-size URL, while each picture in a group of two loads its small
    // one.
    grid->displayImages(items(1), ZVImageShowFrame::imagesFrameFromCount(1, 375)->imageFrames);
    EXPECT_EQ(ui::WebImage::imageURL(grid->pictureOfTile(grid->tiles()[0])), QStringLiteral("http://files.local/0.jpg"));

    grid->displayImages(items(2), ZVImageShowFrame::imagesFrameFromCount(2, 375)->imageFrames);
    ASSERT_EQ(grid->tiles().size(), 2);
    EXPECT_EQ(ui::WebImage::imageURL(grid->pictureOfTile(grid->tiles()[1])), QStringLiteral("http://files.local/1_s.jpg"));
    EXPECT_EQ(grid->tiles()[1]->frame(), Rect(147, 0, 128, 128));

    // A video shows the local cover and never a remote picture.
    auto videos = items(2, QStringLiteral("4"));
    // File type "4" is a video: its tile shows the bundled default_videoCover and has no URL set.
    grid->displayImages(videos, ZVImageShowFrame::imagesFrameFromCount(2, 375)->imageFrames);
    ui::ImageView* cover = grid->pictureOfTile(grid->tiles()[0]);
    EXPECT_EQ(cover->image().name(), QStringLiteral("default_videoCover"));
    EXPECT_TRUE(ui::WebImage::imageURL(cover).isNull());
}

TEST_F(ImageShowView, FewerItemsHideTheTilesLeftOverAndTapsStayBelowTheCount)
{
    ZVImageShowView* grid = addGrid();
    grid->displayFiles(items(5, QStringLiteral("3")), ZVImageShowFrame::filesFrameFromCount(5, 375)->imageFrames);
    h.settle();
    // A pointer to the fifth tile is kept so it can be checked after a shorter list is shown.
    ui::Button* fifth = grid->tiles()[4];
    grid->displayFiles(items(2, QStringLiteral("2")), ZVImageShowFrame::filesFrameFromCount(2, 375)->imageFrames);
    h.settle();
    // tiles() now lists only two tiles, yet the kept fifth one still exists: it is hidden, has no
    // title and has no picture.
    EXPECT_EQ(grid->tiles().size(), 2);
    EXPECT_FALSE(fifth->isVisibleOnScreen());
    EXPECT_EQ(fifth->currentTitle(), QString());
    EXPECT_TRUE(grid->pictureOfTile(fifth)->image().isNull());
    EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QStringLiteral("file_type_ppt"));

    // A tap on the hidden fifth tile reports nothing; only the tap on tile 1 is recorded, as the
    // pair {7, 1}.
    h.tap(fifth);
    h.tap(grid->tiles()[1]);
    EXPECT_EQ(recorder.taps, (std::vector<std::pair<int, qint64>>{{7, 1}}));

    // An item without a frame gets an empty tile of no size.
    grid->displayFiles(items(3), ZVImageShowFrame::filesFrameFromCount(2, 375)->imageFrames);
    EXPECT_EQ(grid->tiles()[2]->frame(), Rect());
    EXPECT_EQ(grid->tiles()[2]->currentTitle(), QString());
}

TEST_F(ImageShowView, FileTilesByTypeAndName)
{
    const struct {
        const char* type;
        const char* icon;
    } cases[] = {{"0", "file_type_all"},   {"1", "file_type_other"}, {"2", "file_type_ppt"},   {"3", "file_type_word"},
                 {"4", "file_type_video"}, {"5", "file_type_audio"}, {"6", "file_type_image"}, {"7", "file_type_other"},
                 {"", "file_type_all"}};
    ZVImageShowView* grid = addGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        grid->displayFiles(items(1, QString::fromLatin1(c.type)), ZVImageShowFrame::filesFrameFromCount(1, 375)->imageFrames);
        EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QString::fromLatin1(c.icon));
        EXPECT_EQ(grid->tiles()[0]->currentTitle(), QStringLiteral("文件0"));
    }
    auto unnamed = items(1, QStringLiteral("3"));
    // A name made only of spaces gets the placeholder title fileName为空 instead of the blank name.
    unnamed[0]->fileName = QStringLiteral("  ");
    grid->displayFiles(unnamed, ZVImageShowFrame::filesFrameFromCount(1, 375)->imageFrames);
    EXPECT_EQ(grid->tiles()[0]->currentTitle(), QStringLiteral("fileName为空"));

    // Courseware shows its own icon whatever the file type, and its tiles carry no title.
    grid->displayCourseWare(items(1, QStringLiteral("3")), ZVImageShowFrame::courseWareFrameFromCount(1, 375)->imageFrames);
    EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QStringLiteral("cloudTeach_img_course"));
    EXPECT_EQ(grid->tiles()[0]->currentTitle(), QString());
}

TEST_F(ImageShowView, ClassroomGamesCarryTheirNamesUnderTheTiles)
{
    ZVImageShowView* grid = addGrid();
    grid->displaySyncClass(items(4), ZVImageShowFrame::syncClassFrameFromCount(4, 375)->imageFrames);
    h.settle();
    ASSERT_EQ(grid->tiles().size(), 4);
    ui::Label* name = grid->nameOfTile(grid->tiles()[3]);
    EXPECT_EQ(name->text(), QStringLiteral("文件3"));
    // Under its tile, as wide as the tile.
    EXPECT_EQ(name->frame(), Rect(15, 117 + 89, 80, 20));
    EXPECT_TRUE(name->isVisibleOnScreen());
    ui::Button* old = grid->tiles()[3];
    // After showing only two games, the old fourth tile and its name label are both hidden, and
    // tap indexes still count from 0.
    grid->displaySyncClass(items(2), ZVImageShowFrame::syncClassFrameFromCount(2, 375)->imageFrames);
    h.settle();
    EXPECT_FALSE(old->isVisibleOnScreen());
    EXPECT_FALSE(name->isVisibleOnScreen());
    h.tap(grid->tiles()[1]);
    EXPECT_EQ(recorder.taps, (std::vector<std::pair<int, qint64>>{{7, 1}}));
}

// A game's name keeps to its tile's column in a font that reads: a short one shows whole, a
// longer one is cut at its end rather than shrunk or spread over the gaps between the tiles.
TEST_F(ImageShowView, ClassroomGameNamesKeepToTheirColumnsInAFontThatReads)
{
    struct Case {
        const char16_t* name;
        bool whole;
    };
    // Each case pairs a game name with whether it should fit its label without being cut.
    const Case cases[] = {{u"听音选词", true}, {u"6 秋天的雨 课堂练习", false}, {u"三年级上册动物单词连连看大挑战第一关", false}};
    ZVImageShowView* grid = addGrid();
    auto games = items(int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        games[qsizetype(i)]->fileName = QString::fromUtf16(cases[i].name);
    grid->displaySyncClass(games, ZVImageShowFrame::syncClassFrameFromCount(games.size(), 375)->imageFrames);
    h.settle();
    for (size_t i = 0; i < std::size(cases); ++i) {
        ui::Button* tile = grid->tiles()[qsizetype(i)];
        ui::Label* name = grid->nameOfTile(tile);
        SCOPED_TRACE(name->text().toStdString());
        EXPECT_EQ(name->font().pixelSize(), 12);
        EXPECT_EQ(name->x(), tile->x());
        EXPECT_EQ(name->width(), tile->width());
        // A near-unbounded width gives the name's natural width, and the name fits whole only when
        // that width is no more than the label's.
        EXPECT_EQ(name->sizeThatFits({1e6, 0}).width <= name->width(), cases[i].whole);
        EXPECT_EQ(name->lineBreakMode(), ui::LineBreakMode::ByTruncatingMiddle);
    }
}

// The contrast of a colour over white, 1 (none) to 21 (black).
double contrastOnWhite(const QColor& c)
{
    // Each sRGB channel is made linear, the three are weighted into a luminance l, and the ratio
    // against white is (1 + 0.05) / (l + 0.05). White (l = 1) gives 1 and black (l = 0) gives 21;
    // every title must reach 4.5.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    return 1.05 / (l + 0.05);
}

// A file's name runs below its icon onto the white card, so it must read on white.
TEST_F(ImageShowView, FileNamesReadOnTheWhiteCard)
{
    ZVImageShowView* grid = addGrid();
    auto files = items(3, QStringLiteral("3"));
    // One long name is included so that a cut title's colour is checked as well as a short one's.
    files[0]->fileName = QStringLiteral("三年级上册第二单元阅读理解练习与参考答案.docx");
    grid->displayFiles(files, ZVImageShowFrame::filesFrameFromCount(3, 375)->imageFrames);
    h.settle();
    for (ui::Button* tile : grid->tiles())
        EXPECT_GE(contrastOnWhite(tile->currentTitleColor()), 4.5) << tile->currentTitle().toStdString();
    h.screenshot(QStringLiteral("widgets_file_tiles"));
}

// Files of one lesson begin alike: a name too long for its tile keeps its end and its whole
// extension, which tell the files apart, and loses its middle; a short name shows whole.
TEST_F(ImageShowView, LongFileNamesKeepTheirEndsAndExtensions)
{
    ZVImageShowView* grid = addGrid();
    // The first two names begin alike and differ only in the two characters before their
    // extensions, and the last name is short enough to fit.
    const QStringList names{QStringLiteral("2 花的学校 教学课件.ppt"), QStringLiteral("2 花的学校 课文朗读.mp4"),
                            QStringLiteral("古诗三首 预习单.docx"), QStringLiteral("课文.pdf")};
    auto files = items(int(names.size()), QStringLiteral("2"));
    for (qsizetype i = 0; i < names.size(); ++i)
        files[i]->fileName = names[i];
    grid->displayFiles(files, ZVImageShowFrame::filesFrameFromCount(names.size(), 375)->imageFrames);
    h.settle();
    QStringList shown;
    for (ui::Button* tile : grid->tiles()) {
        // Laying out first makes shownText reflect how the name is cut at the label's final width.
        tile->layoutIfNeeded();
        shown.append(tile->titleLabel()->shownText());
    }
    ASSERT_EQ(shown.size(), names.size());
    EXPECT_NE(shown[0], shown[1]);
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_TRUE(shown[i].contains(u'…')) << shown[i].toStdString();
        EXPECT_TRUE(shown[i].startsWith(names[i].left(1))) << shown[i].toStdString();
        // The two characters before the extension are what tell 教学课件 from 课文朗读.
        EXPECT_TRUE(shown[i].endsWith(names[i].mid(names[i].lastIndexOf(u'.') - 2))) << shown[i].toStdString();
    }
    EXPECT_EQ(shown[3], names[3]);
    h.screenshot(QStringLiteral("widgets_file_tiles_long_names"));
}

// A file's icon is drawn at its own shape, above its name: the name never covers it.
TEST_F(ImageShowView, FileIconsKeepTheirShapeAboveTheirNames)
{
    ZVImageShowView* grid = addGrid();
    grid->displayFiles(items(1, QStringLiteral("6")), ZVImageShowFrame::filesFrameFromCount(1, 375)->imageFrames);
    h.settle();
    ui::Button* tile = grid->tiles()[0];
    // The name's frame is read in tile coordinates. The label is then hidden while the tile is
    // grabbed, so the painted box measures the icon alone.
    const Rect name = tile->titleLabel()->frame();
    ASSERT_FALSE(name.isEmpty());
    tile->titleLabel()->setHidden(true);
    const QRectF icon = zvtest::paintedBox(tile->grab().toImage());
    tile->titleLabel()->setHidden(false);
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_LE(icon.bottom(), name.y()) << "the name is drawn over the icon";
    // The icon's page is 4 wide to 5 high.
    const QImage own = Image::named(QStringLiteral("file_type_image")).qimage();
    const QRectF ownBox = zvtest::paintedBox(own);
    // The icon's width-to-height ratio as drawn must match that of the image's own painted box,
    // within 0.04.
    EXPECT_NEAR(icon.width() / icon.height(), ownBox.width() / ownBox.height(), 0.04);
}

} // namespace ZVImageShowViewTest

namespace ZVImageShowViewTest {

class AccessoryCell : public zvtest::WidgetScreen {};

// The whole delete button shows, half above the picture, and takes a tap on its upper half.
TEST_F(AccessoryCell, TheDeleteButtonSitsWholeOnThePicturesTopEdge)
{
    auto* cell = new ZVAccessoryCollectionViewCell(Rect(20, 100, 85, 95));
    screenView()->addSubview(cell);
    cell->imageView()->setImage(ui::Image::named(QStringLiteral("default_videoCover")));
    int deletes = 0;
    // The cell is passed as the target's owner, and each delete tap adds one to the count.
    cell->closeButton()->addTarget([&] { ++deletes; }, ui::ControlEvent::TouchUpInside, cell);
    h.settle();
    // In the cell's coordinates: the button centred on the picture's top edge, 70 in from its left.
    const Rect picture = cell->imageView()->convertRect(cell->imageView()->bounds(), cell);
    const Rect button = cell->closeButton()->convertRect(cell->closeButton()->bounds(), cell);
    EXPECT_EQ(picture.size, ui::Size(80, 80));
    // Since the 30-square button is centred on the picture's top edge, it runs from 15 above to 15
    // below that edge, so the picture must start at least 15 down for the button's top to stay at
    // or above 0.
    EXPECT_EQ(button.center(), ui::Point(picture.x() + 70, picture.y()));
    EXPECT_EQ(button.size, ui::Size(30, 30));
    // No part of it is cut by the picture or the cell.
    EXPECT_GE(button.y(), 0);
    EXPECT_LE(button.maxX(), cell->width());
    EXPECT_NE(cell->closeButton()->superview(), cell->imageView());
    EXPECT_EQ(cell->closeButton()->currentBackgroundImage().name(), QStringLiteral("send Blackboard_btn_delete"));
    h.screenshot(QStringLiteral("widgets_accessory_cell"));
    // Its upper half, above the picture.
    EXPECT_TRUE(h.tapAt({cell->x() + picture.x() + 70, cell->y() + picture.y() - 10}));
    EXPECT_EQ(deletes, 1);
    // A tap inside the picture, away from the button, must not count as a delete.
    h.tapAt({cell->x() + picture.x() + 30, cell->y() + picture.y() + 40});
    EXPECT_EQ(deletes, 1);
}

} // namespace ZVImageShowViewTest
