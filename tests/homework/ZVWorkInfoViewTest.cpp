// The head of cards and submissions: its grade buttons and the operate button's grade.
#include "Button.h"
#include "HomeworkCards.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVWorkInfoView.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace ZVWorkInfoViewTest {

// Keeps every index the header reports to its delegate, in the order it arrives, so a test can
// compare the whole sequence of taps and not only the last one.
class Recorder : public ZVWorkInfoViewDelegate {
public:
    void didSelectScoreWithIndex(ZVWorkInfoView*, qint64 index) override { picked.push_back(index); }
    std::vector<qint64> picked;
};

// The recorder is a fixture member, so it outlives every header it is made the delegate of,
// including headers that a test removes from the screen.
class InfoView : public HomeworkCards::RowScreen {
protected:
    // Creates a header at y 20, 320 wide and 120 high, makes the recorder its delegate and adds it
    // to the controller's view. Callers may give it a new frame afterwards, as the width test
    // does.
    ZVWorkInfoView* addHeader()
    {
        auto* header = ZVWorkInfoView::createInstance();
        header->setFrame({0, 20, 320, 120});
        header->setDelegate(&recorder);
        vc->view()->addSubview(header);
        h.settle();
        return header;
    }
    Recorder recorder;
};

TEST_F(InfoView, GradeButtonsSitLeftOfTheOperateButtonAndAreHiddenAtFirst)
{
    ZVWorkInfoView* header = addHeader();
    const Rect operate = header->operateButton()->frame();
    ASSERT_EQ(header->scores().size(), 4);
    for (int i = 0; i < 4; ++i) {
        ui::Button* grade = header->scores()[i];
        EXPECT_EQ(grade->tag(), i);
        EXPECT_EQ(grade->currentTitle(), QString(QChar(u'A' + i)));
        EXPECT_EQ(grade->frame().size, ui::Size(36, 36));
        // Grade i ends 10 + 46·i points left of the operate button. With 36-point buttons that
        // leaves 10 points between neighbours: A ends 10 points left of it, B ends 56 points left,
        // and D ends 148 points left.
        EXPECT_EQ(grade->frame().maxX(), operate.x() - (10 + 46 * i));
        EXPECT_EQ(grade->frame().midY(), operate.midY());
        EXPECT_FALSE(grade->isVisibleOnScreen());
    }
    // The English score button is 5 points from the right edge of the 320-wide header: x = 320 − 5
    // − 50 = 265, at y 10.
    EXPECT_EQ(header->englishScore()->frame(), Rect(320 - 5 - 50, 10, 50, 30));
    EXPECT_FALSE(header->englishScore()->isVisibleOnScreen());
    // -1 means that no grade is chosen yet.
    EXPECT_EQ(header->currentSelectIndex(), -1);
}

// Open grades leave the name and the hand-in time readable, on every phone width.
TEST_F(InfoView, OpenGradesCoverNeitherTheNameNorTheTime)
{
    // Each width gets a new header, and the header is removed at the end of the pass, so only one
    // header is on the screen at a time.
    for (double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        ZVWorkInfoView* header = addHeader();
        header->setFrame({0, 20, width, 120});
        header->name()->setText(QStringLiteral("张小红"));
        header->time()->setText(QStringLiteral("2016-03-04 10:00"));
        header->setScoresHidden(false);
        h.settle();
        // Returns the part of the label that its text really covers, clipped to the label. It also
        // fails when the label is narrower than its text, because then the name or the time is
        // cut.
        const auto textRect = [](ui::Label* label) {
            const ui::Rect f = label->frameInWindow();
            const ui::Size text = label->sizeThatFits({0, 0});
            EXPECT_GE(f.width(), text.width) << label->text().toStdString() << " is cut";
            return ui::Rect(f.x(), f.y(), std::min(f.width(), text.width), f.height());
        };
        const ui::Rect name = textRect(header->name());
        const ui::Rect time = textRect(header->time());
        for (ui::Button* grade : header->scores()) {
            ASSERT_TRUE(grade->isVisibleOnScreen());
            const ui::Rect g = grade->frameInWindow();
            EXPECT_FALSE(g.intersects(time)) << grade->currentTitle().toStdString();
            EXPECT_FALSE(g.intersects(name)) << grade->currentTitle().toStdString();
            EXPECT_LT(g.maxX(), header->operateButton()->frameInWindow().minX());
            EXPECT_GE(g.width(), 24);
        }
        h.screenshot(QStringLiteral("homework_info_open_grades_%1").arg(int(width)));
        header->removeFromSuperview();
    }
}

TEST_F(InfoView, TappingAGradeSelectsItAloneAndTellsTheDelegate)
{
    ZVWorkInfoView* header = addHeader();
    header->setScoresHidden(false);
    h.settle();
    // Taps C, then A. The delegate hears 2 and then 0, but only A stays selected, with a white
    // title, while C goes back to grey.
    h.tap(header->scores()[2]);
    h.tap(header->scores()[0]);
    EXPECT_EQ(recorder.picked, (std::vector<qint64>{2, 0}));
    EXPECT_EQ(header->currentSelectIndex(), 0);
    EXPECT_TRUE(header->scores()[0]->isSelected());
    EXPECT_FALSE(header->scores()[2]->isSelected());
    EXPECT_EQ(header->scores()[0]->currentTitleColor(), ui::colors::white());
    EXPECT_EQ(header->scores()[2]->currentTitleColor(), ZVColorFromHexString(QStringLiteral("#999999")));

    // 4 is outside the four grades, so the selection stays at A. -1 clears the selection and
    // deselects A.
    header->selectScore(4);
    EXPECT_EQ(header->currentSelectIndex(), 0);
    header->selectScore(-1);
    EXPECT_EQ(header->currentSelectIndex(), -1);
    EXPECT_FALSE(header->scores()[0]->isSelected());
}

// The grade, or "评分", on its oval: orange with a grade, a grey ring without, drawn at the
// button's own size rather than a small picture stretched over it.
TEST_F(InfoView, OperateButtonShowsTheGradeOrAsksForOne)
{
    ZVWorkInfoView* header = addHeader();
    // Here the score counts from A at "0". "2" gives index 2 and the title C, and an empty or
    // negative score gives -1 and "评分".
    const struct {
        const char* score;
        qint64 selected;
        const char* title;
    } cases[] = {{"2", 2, "C"}, {"", -1, "评分"}, {"0", 0, "A"}, {"-1", -1, "评分"}, {"3", 3, "D"}};
    const QColor orange = ZVColorFromHexString(QStringLiteral("#fc6c26"));
    const QColor grey = ZVColorFromHexString(QStringLiteral("#bfbfbf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        header->configScore(QString::fromLatin1(c.score));
        EXPECT_EQ(header->currentSelectIndex(), c.selected);
        ui::Button* button = header->operateButton();
        EXPECT_EQ(button->currentTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(button->currentTitleColor(), c.selected < 0 ? ZVColorFromHexString(QStringLiteral("#999999")) : ui::colors::white());
        const ui::Image oval = button->currentBackgroundImage();
        // The oval is compared with the button in points, while its pixels are read through the
        // image's scale.
        EXPECT_EQ(oval.size(), button->size());
        const QImage img = oval.qimage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        const QColor middle = img.pixelColor(img.width() / 2, img.height() / 2);
        // The ring's line at the middle of its left side, as the picture has it (0.25 to 1.25
        // points in).
        const QColor edge = img.pixelColor(int(0.75 * oval.scale()), img.height() / 2);
        if (c.selected >= 0) {
            EXPECT_EQ(middle.rgb(), orange.rgb());
        } else {
            EXPECT_EQ(middle.alpha(), 0);
            EXPECT_EQ(edge.rgb(), grey.rgb());
            EXPECT_EQ(edge.alpha(), 255);
            // Three points in lies inside the ring. A transparent pixel there shows that the ring
            // is a line and not a filled disc.
            EXPECT_EQ(img.pixelColor(int(3 * oval.scale()), img.height() / 2).alpha(), 0) << "a thin line";
        }
    }
    // configScore sets the selection without calling the delegate. Only taps call it.
    EXPECT_TRUE(recorder.picked.empty());
}

} // namespace ZVWorkInfoViewTest
