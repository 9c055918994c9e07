// Cards of every task type in a real list, as the homework lists show them; the screenshots
// are the ones to look at beside the card's layout.
#include "Button.h"
#include "Color.h"
#include "HomeworkCards.h"
#include "ImageView.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"
#include "ZVImageShowView.h"
#include "ZVWorkListTableViewCell.h"

#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace ZVWorkCardListTest {

// A bare list screen: the works, their cards, their heights from the layout records.
class CardList : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The rows' data, in order; each entry's layout record supplies the row height, so this list
    // decides both the row count and the heights.
    QList<std::shared_ptr<ZVWork>> works;
    // Stays null until viewDidLoad runs, so the test reads it only after the harness has opened
    // the screen.
    ui::TableView* table = nullptr;

    void viewDidLoad() override
    {
        table = new ui::TableView(view()->bounds());
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // The factory registered under this identifier is what makes the static_cast in
        // cellForRowAtIndexPath hold: every cell dequeued with it is a ZVWorkListTableViewCell.
        table->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                            [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
    int numberOfRowsInSection(ui::TableView*, int) override { return int(works.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& p) override
    {
        auto* cell = static_cast<ZVWorkListTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier)));
        // The cell's tag carries its row index, set on every dequeue because a reused cell may
        // have shown another row.
        cell->setTag(p.row);
        // Called before configWithWork on each dequeue, so whatever the reset clears is cleared
        // before the new work is applied.
        cell->resetAudioView();
        cell->configWithWork(works[p.row]);
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& p) override
    {
        // The height comes from the layout record computed with the work, not from measuring the
        // cell; the test checks the drawn cell against this same number.
        return works[p.row]->frames->contentHeight;
    }
};

// Blackboard photos as small local pictures, in four colours.
QJsonArray boardPictures()
{
    QJsonArray list;
    const QColor colours[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), QColor(0xEF, 0x6C, 0x00), QColor(0x6A, 0x1B, 0x9A)};
    for (int i = 0; i < 4; ++i) {
        // Each picture is a 64 × 48 solid block saved under the test home, so the card loads it
        // from a local file address rather than the network.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colours[i]);
        const QString path = zvtest::testHome() + QStringLiteral("/board%1.png").arg(i);
        picture.save(path);
        const QString url = QUrl::fromLocalFile(path).toString();
        // The same address serves as both the small and the full picture; four entries give the
        // four tiles the type 6 check expects.
        list.append(QJsonObject{{"fileType", "6"}, {"smallUrl", url}, {"url", url}});
    }
    return list;
}

// One task of each type, the way the demo data has them.
QList<QJsonObject> everyType()
{
    const QString audio = QStringLiteral("http://files.local/note.mp3");
    // Seven tasks, one per type 1 to 7, in that order; the test keys student-only changes off each
    // entry's position in this list.
    return {
        {{"taskType", "1"}, {"content", "预习《春晓》，读三遍，圈出生字。"}, {"classes", HomeworkCards::classes(1)},
         {"finishedCount", "12"}, {"studentCount", "30"}},
        {{"taskType", "2"}, {"content", "完成本单元的Quilmo挑战。"}, {"classes", HomeworkCards::classes(2)},
         {"finishedCount", "3"}, {"studentCount", "45"}},
        {{"taskType", "3"}, {"content", "同步课堂：古诗两首。"}, {"classes", HomeworkCards::classes(1)}},
        {{"taskType", "4"}, {"content", HomeworkCards::longText()}, {"audio", audio}, {"classes", HomeworkCards::classes(3)},
         {"finishedCount", "28"}, {"studentCount", "30"}, {"correctStatus", "2"}},
        {{"taskType", "5"}, {"content", "课件：春天的诗。"}, {"resources", HomeworkCards::resources(4, "2")},
         {"classes", HomeworkCards::classes(1)}},
        {{"taskType", "6"}, {"content", "今天的板书。"}, {"audio", audio}, {"resources", boardPictures()},
         {"classes", HomeworkCards::classes(1)}},
        {{"taskType", "7"}, {"englishWords", "Spring is here. The birds sing in the trees."}, {"content", "跟读两遍。"},
         {"classes", HomeworkCards::classes(1)}, {"finishedCount", "0"}, {"studentCount", "30"}},
    };
}

// duty is the sign-in name, role the number handed to HomeworkCards::work, prefix the start of
// each screenshot name.
struct Viewer {
    const char* duty;
    qint64 role;
    const char* prefix;
};

TEST(CardList, EveryTaskTypeInAListOfEachRole)
{
    const Viewer viewers[] = {{"TEACHER", 1, "homework_cards_teacher"}, {"STUDENT", 2, "homework_cards_student"}};
    for (const Viewer& v : viewers) {
        SCOPED_TRACE(v.duty);
        HomeworkCards::signInAs(QString::fromLatin1(v.duty));
        // A new harness per viewer, so the teacher's and the student's lists each open on their
        // own 375 × 667 screen.
        zvtest::ScreenHarness h({375, 667});
        auto* list = new CardList();
        // n counts every entry, the skipped type 3 too, so it stays equal to the position in
        // everyType: for a student, positions 1, 3 and 5 (types 2, 4, 6) are marked finished and
        // position 3 (type 4) also gets expireStatus 0.
        int n = 0;
        for (QJsonObject keys : everyType()) {
            if (v.role == 2 && n % 2 == 1)
                keys.insert("finishStatus", "1");
            if (v.role == 2 && n == 3)
                keys.insert("expireStatus", "0");
            ++n;
            // Students and parents get a plain row for a synchronous classroom, not a card.
            if (v.role == 2 && keys.value("taskType").toString() == QLatin1String("3"))
                continue;
            list->works.append(HomeworkCards::work(keys, 1, v.role));
        }
        h.open(list);
        // The table is sized again to the view's bounds once the screen is open, since it was
        // created with the bounds the view had at load.
        list->table->setFrame(list->view()->bounds());
        h.settle();
        for (int row = 0; row < list->works.size(); ++row) {
            const auto& work = list->works[row];
            SCOPED_TRACE(work->taskType().toStdString());
            // Each row is scrolled to the top without animation before its cell is asked for, so
            // cellForRowAtIndexPath finds a visible cell; if none comes back, ASSERT_TRUE stops
            // this row.
            list->table->scrollToRowAtIndexPath({row, 0}, ui::TableViewScrollPosition::Top, false);
            h.settle();
            auto* cell = static_cast<ZVWorkListTableViewCell*>(list->table->cellForRowAtIndexPath({row, 0}));
            ASSERT_TRUE(cell);
            // The drawn row must be exactly as tall as the layout record said, with no rounding
            // allowed.
            EXPECT_EQ(cell->frame().height(), work->frames->contentHeight);
            ZVImageShowView* grid = cell->imageShowView();
            if (work->taskType() == QLatin1String("6")) {
                ASSERT_EQ(grid->tiles().size(), 4);
                // The tile frame is checked only once every tile shows its picture, so it is the
                // layout with all four pictures loaded.
                EXPECT_TRUE(zvtest::waitUntil([grid] {
                    for (ui::Button* tile : grid->tiles())
                        if (grid->pictureOfTile(tile)->image().isNull())
                            return false;
                    return true;
                }));
                EXPECT_EQ(grid->tiles()[3]->frame(), ui::Rect(147, 132, 128, 128));
                h.settle();
            }
            EXPECT_EQ(cell->type()->currentTitle(), ZVWorkTaskTypeName(work->taskType()));
            // Whatever the card shows stays inside its row.
            for (ui::Button* action : {cell->fastCheck(), cell->checkWork(), cell->startLearn(), cell->checkDetail()})
                if (action->isVisibleOnScreen()) {
                    // Button frames are in the cell's own coordinates, so each visible action's
                    // bottom edge must not pass the cell's height; hidden actions are not checked.
                    EXPECT_LE(action->frame().maxY(), cell->frame().height());
                }
            // Names such as "homework_cards_student_type6", one per role and task type.
            h.screenshot(QStringLiteral("%1_type%2").arg(QLatin1String(v.prefix), work->taskType()));
        }
    }
}

} // namespace ZVWorkCardListTest
