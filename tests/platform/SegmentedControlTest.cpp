// The segmented control: taps select a segment and report it once; code selects silently.
#include "Button.h"
#include "ScreenHarness.h"
#include "SegmentedControl.h"
#include "ViewController.h"

#include <gtest/gtest.h>

namespace SegmentedControlTest {

TEST(SegmentedControl, ATapSelectsItsSegmentAndReportsOnceWhileCodeSelectsSilently)
{
    zvtest::ScreenHarness h{{320, 568}};
    auto* vc = new ui::ViewController();
    h.open(vc);
    // Three segments, with nothing selected at first.
    auto* seg = new ui::SegmentedControl({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    seg->setFrame({20, 100, 180, 30});
    seg->setTintColor(QColor(0, 0, 255));
    vc->view()->addSubview(seg);
    QList<int> reported;
    seg->addTarget([&] { reported << seg->selectedSegmentIndex(); }, ui::ControlEvent::ValueChanged);
    h.settle();

    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    // 180 points over three segments gives each 60, so segment 1 sits at x 60 within the control.
    EXPECT_EQ(seg->segmentButton(1)->frame(), ui::Rect(60, 0, 60, 30));
    ASSERT_TRUE(h.tap(seg->segmentButton(2)));
    ASSERT_TRUE(h.tap(seg->segmentButton(2)));
    ASSERT_TRUE(h.tap(seg->segmentButton(0)));
    EXPECT_EQ(reported, QList<int>({2, 0})) << "a tap on the selected segment reports nothing";
    // The selected segment is filled with the tint and shows a white title; the others show their
    // title in the tint colour.
    EXPECT_EQ(seg->segmentButton(0)->backgroundColor(), QColor(0, 0, 255));
    EXPECT_EQ(seg->segmentButton(0)->currentTitleColor(), QColor(255, 255, 255));
    EXPECT_EQ(seg->segmentButton(2)->currentTitleColor(), QColor(0, 0, 255));

    seg->setSelectedSegmentIndex(1);
    // Index 7 is out of range for three segments; the test expects it to leave no segment
    // selected, and to report nothing, like index 1.
    seg->setSelectedSegmentIndex(7);
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(seg->titleForSegmentAtIndex(1), QStringLiteral("乙"));
    seg->removeAllSegments();
    EXPECT_EQ(seg->numberOfSegments(), 0);
    // Once all segments are removed, asking for a segment gives null rather than a stale button.
    EXPECT_EQ(seg->segmentButton(0), nullptr);
}

} // namespace SegmentedControlTest
