// The items row under a homework's card: its height, answer forms, files and game tiles.
#include "Button.h"
#include "Color.h"
#include "HomeworkCards.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "Screen.h"
#include "ViewController.h"
#include "ZVImageShowView.h"
#include "ZVWorkItemFrames.h"
#include "ZVWorkItemTableViewCell.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace ZVWorkItemTableViewCellTest {

using Items = QList<std::shared_ptr<ZVWorkItem>>;

// Items with the given numbers of files each.
Items items(std::initializer_list<int> files)
{
    // Each item gets a running itemId that starts at "1", and the number of files given for it
    // from HomeworkCards::resources(count, "3").
    Items list;
    int n = 0;
    for (int count : files) {
        auto item = ZVModel::objectWithKeyValues<ZVWorkItem>(
            QJsonObject{{"itemId", QString::number(++n)}, {"files", HomeworkCards::resources(count, "3")}});
        list.append(item);
    }
    return list;
}

class ItemRow : public HomeworkCards::RowScreen {
protected:
    // Computes the frames first and sizes the cell to their cellHeight before configuring it. One
    // cell is kept and reused across calls, so later calls in a test also check that a reused row
    // resets what the previous configuration showed.
    ZVWorkItemTableViewCell* show(const Items& list, const QString& type, const QString& mask)
    {
        frames = ZVWorkItemFrames::framesFromWorkItems(list, type, mask);
        if (!cell) {
            cell = ZVWorkItemTableViewCell::createInstance();
            vc->view()->addSubview(cell);
        }
        cell->setFrame({0, 0, 320, frames->cellHeight});
        cell->configWithWorkItems(list, type, mask, frames);
        h.settle();
        return cell;
    }
    QStringList forms() const
    {
        // Collects the titles of the visible form buttons in the order first, second, third. A
        // test therefore checks both which forms are shown and their order.
        QStringList titles;
        for (ui::Button* b : {cell->firstButton(), cell->secondButton(), cell->threeButton()})
            if (b->isVisibleOnScreen())
                titles << b->currentTitle();
        return titles;
    }

    ZVWorkItemTableViewCell* cell = nullptr;
    std::shared_ptr<ZVWorkItemFrames> frames;
};

TEST(ItemFrames, RowHeights)
{
    // The expected heights and tile counts assume a 320-point screen, so the width is set before
    // any frames are computed.
    ui::Screen::mainScreen().setSize({320, 568});
    // Game tiles step 117 down with 30 for the names; file tiles 101 down.
    const struct {
        const char* name;
        Items list;
        const char* type;
        double height;
        // The number of tile frames expected, or 0 when no grid is laid out. Outside type 3 only
        // the first item's files make tiles: items({0, 3}) of type 1 gives none and a 63-point
        // row.
        qsizetype tiles;
    } cases[] = {
        {"synchronous classroom without items", {}, "3", 0, 0},
        {"synchronous classroom, four items", items({1, 1, 1, 1}), "3", 234 + 98, 4},
        {"score booster", items({2, 5}), "2", 63, 0},
        {"score booster without items", {}, "2", 63, 0},
        {"first item without files", items({0, 2}), "4", 63, 0},
        {"files in the second item only", items({0, 3}), "1", 63, 0},
        {"four files in the first item", items({4, 2}), "4", 188 + 101, 4},
        {"two files", items({2}), "7", 87 + 101, 2},
        {"no items", {}, "4", 63, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses mask "7", so only the list and the type decide the height.
        auto f = ZVWorkItemFrames::framesFromWorkItems(c.list, QString::fromLatin1(c.type), QStringLiteral("7"));
        EXPECT_DOUBLE_EQ(f->cellHeight, c.height);
        // A missing fileShowFrame counts as zero tiles.
        EXPECT_EQ(f->fileShowFrame ? f->fileShowFrame->imageFrames.size() : 0, c.tiles);
    }
}

TEST_F(ItemRow, AnswerFormsFollowTheMask)
{
    // The mask works as bits: 1 selects 图片, 2 selects 音频 and 4 selects 视频. For example, 5 = 1 + 4
    // shows 图片 and 视频. The order of the titles stays audio, picture, video whatever the bits.
    const struct {
        const char* mask;
        QStringList forms;
    } cases[] = {{"", {}},
                 {"0", {}},
                 {"1", {"图片"}},
                 {"2", {"音频"}},
                 {"3", {"音频", "图片"}},
                 {"4", {"视频"}},
                 {"5", {"图片", "视频"}},
                 {"6", {"音频", "视频"}},
                 {"7", {"音频", "图片", "视频"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        show(items({1}), QStringLiteral("4"), QString::fromLatin1(c.mask));
        // No form named: no "提交方式：" label with nothing after it.
        EXPECT_EQ(cell->workCommitType()->isVisibleOnScreen(), !c.forms.isEmpty());
        // In electronic homework (type 4) the score booster's entry view stays hidden whatever the
        // mask is.
        EXPECT_FALSE(cell->workItemView()->isVisibleOnScreen());
        EXPECT_EQ(forms(), c.forms);
    }
    // A number outside the table leaves the forms as they were.
    show(items({1}), QStringLiteral("4"), QStringLiteral("9"));
    // This relies on the loop's last case, "7", which leaves all three forms shown. "9" is not in
    // the table, so it changes nothing.
    EXPECT_EQ(forms(), (QStringList{"音频", "图片", "视频"}));
}

TEST_F(ItemRow, FilesOfTheFirstItemAreFileTiles)
{
    // The second item's three files are ignored. Only the first item's two files become tiles.
    show(items({2, 3}), QStringLiteral("4"), QStringLiteral("1"));
    ZVImageShowView* grid = cell->imageShowView();
    EXPECT_EQ(grid->tag(), 2);
    ASSERT_EQ(grid->tiles().size(), 2);
    EXPECT_EQ(grid->tiles()[0]->currentTitle(), QStringLiteral("资料1"));
    EXPECT_EQ(grid->pictureOfTile(grid->tiles()[0])->image().name(), QStringLiteral("file_type_word"));
    // The grid is 87 points high, one row of file tiles, at y 14 inside the second part, which
    // starts at y 63.
    EXPECT_EQ(grid->frame(), Rect(0, 14, 320, 87));
    EXPECT_EQ(cell->secondPartView()->frame().y(), 63);
    EXPECT_TRUE(grid->isVisibleOnScreen());
    EXPECT_FALSE(cell->tipLabel()->isVisibleOnScreen());
    EXPECT_EQ(cell->frame().height(), 188);
}

TEST_F(ItemRow, SynchronousClassroomShowsEveryItemsFilesAsGameTiles)
{
    // Type 3 with an empty mask has no first part, so the second part moves up to y 6.
    show(items({1, 1, 1}), QStringLiteral("3"), QString());
    EXPECT_FALSE(cell->firstPartView()->isVisibleOnScreen());
    EXPECT_EQ(cell->secondPartViewTop(), 6);
    EXPECT_EQ(cell->secondPartView()->frame().y(), 6);
    ZVImageShowView* grid = cell->imageShowView();
    EXPECT_EQ(grid->tag(), 2);
    ASSERT_EQ(grid->tiles().size(), 3);
    // Third tile: x 203, 80 wide and 87 high.
    EXPECT_EQ(grid->tiles()[2]->frame(), Rect(203, 0, 80, 87));
    EXPECT_EQ(grid->nameOfTile(grid->tiles()[2])->text(), QStringLiteral("资料1"));
    // The grid is 117 points high, the game-tile step, which leaves room for the names under the
    // tiles.
    EXPECT_EQ(grid->frame(), Rect(0, 14, 320, 117));
    EXPECT_TRUE(cell->tipLabel()->isVisibleOnScreen());
    h.screenshot(QStringLiteral("homework_item_row_sync_class"));

    // More files than tiles: only those with a place are shown.
    auto list = items({2, 1});
    // Reconfigures the same cell without resizing it. items({2, 1}) has three files, but only two
    // tiles are laid out.
    frames = ZVWorkItemFrames::framesFromWorkItems(list, QStringLiteral("3"), QString());
    cell->configWithWorkItems(list, QStringLiteral("3"), QString(), frames);
    h.settle();
    EXPECT_EQ(grid->tiles().size(), 2);

    // Without items the lower part goes.
    show({}, QStringLiteral("3"), QString());
    // An empty list for type 3 hides the whole lower part and not only its tiles.
    EXPECT_FALSE(cell->secondPartView()->isVisibleOnScreen());
}

TEST_F(ItemRow, ScoreBoosterShowsOnlyItsEntry)
{
    // Type 2 shows only its entry view. The mask and the files are ignored and the row stays 63
    // high.
    show(items({2}), QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_TRUE(cell->workItemView()->isVisibleOnScreen());
    EXPECT_FALSE(cell->workCommitType()->isVisibleOnScreen());
    EXPECT_FALSE(cell->secondPartView()->isVisibleOnScreen());
    EXPECT_EQ(cell->frame().height(), 63);

    // The same row reused for electronic homework shows its forms and files again.
    show(items({1}), QStringLiteral("4"), QStringLiteral("2"));
    EXPECT_TRUE(cell->workCommitType()->isVisibleOnScreen());
    EXPECT_TRUE(cell->secondPartView()->isVisibleOnScreen());
    EXPECT_EQ(forms(), QStringList{"音频"});
    h.screenshot(QStringLiteral("homework_item_row_files"));
}

} // namespace ZVWorkItemTableViewCellTest
