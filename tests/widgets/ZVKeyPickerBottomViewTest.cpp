// The bottom date panel: choosing, cancelling and the minimum date of the publishing date.
#include "Button.h"
#include "DatePicker.h"
#include "WidgetScreen.h"
#include "ZVCommonFunctions.h"
#include "ZVKeyPickerBottomView.h"

using namespace ui;

namespace {

// Test delegate that records every callback. Each pick appends the date the view holds at that
// moment, and each cancel bumps a counter. It reads the date from the view rather than from info,
// and it checks that info is empty on every pick.
class Chooser : public ECKeyPickerBottomViewDelegate {
public:
    QList<QDateTime> chosen;
    // Overwritten on each pick, so after several picks it holds only the last one's index path.
    IndexPath indexPath{-1, -1};
    int cancels = 0;
    void pickerBottomView(ZVKeyPickerBottomView* view, const QVariantList& info) override
    {
        EXPECT_TRUE(info.isEmpty());
        // The view's date is read at callback time, so this captures whatever the wheel showed
        // when sure was tapped, not what the opener set.
        chosen.append(view->date());
        indexPath = view->indexPath();
    }
    void cancelBottomView() override { ++cancels; }
};

class ZVKeyPickerBottomViewTest : public zvtest::WidgetScreen {
protected:
    // The order of calls matters. A minimum only takes hold when setHasMin comes before
    // setShowType, as the late-minimum test below shows. Type 0 gives a date wheel and type 1 a
    // date-and-time wheel.
    ZVKeyPickerBottomView* openPicker(unsigned type, bool hasMinFirst)
    {
        auto* picker = new ZVKeyPickerBottomView(screenView()->bounds());
        picker->setDelegate(&chooser);
        if (hasMinFirst)
            picker->setHasMin(true);
        picker->setShowType(type);
        return add(picker);
    }
    // Held by the test as well, so that it can be looked at after it has left the screen.
    ZVKeyPickerBottomView* add(ZVKeyPickerBottomView* picker)
    {
        // Holding a strong reference keeps the view alive after sure or cancel takes it off
        // screen, so tests can still check superview() and read its indexes.
        held.append(picker);
        screenView()->addSubview(picker);
        // Settling lays out the frames and wheels before any tap or frame check.
        h.settle();
        return picker;
    }
    // A tap on the row `steps` away from the middle one of a wheel column.
    void tapWheel(DatePicker* wheel, int column, int steps)
    {
        // A positive steps value means rows below the selection band and a negative one rows
        // above. For example, steps -1 on the day column taps the day before the current one.
        const Rect col = wheel->rectForColumn(column);
        const Point p{col.midX(), wheel->selectionRect().midY() + steps * DatePicker::rowHeight};
        // Converting to nullptr gives window coordinates, which tapAt expects.
        h.tapAt(wheel->convertPoint(p, nullptr));
    }
    Chooser chooser;
    QList<Strong<View>> held;
};

// The screen is 320 by 568, so the 260-high content sits at y 308. The wheel fills what is left
// under the 45-high bar: 260 - 45 = 215.
TEST_F(ZVKeyPickerBottomViewTest, PanelSitsAtTheBottomOverADimmedVeil)
{
    ZVKeyPickerBottomView* picker = openPicker(0, false);
    // The veil is black at an alpha of 25 out of 255.
    EXPECT_EQ(picker->backgroundColor(), QColor(0, 0, 0, 25));
    EXPECT_EQ(picker->contentView()->frame(), Rect(0, 568 - 260, 320, 260));
    EXPECT_EQ(picker->topView()->frame(), Rect(0, 0, 320, 45));
    EXPECT_EQ(picker->topView()->backgroundColor(), ZVColorFromHexString(QStringLiteral("#f2f2f3")));
    EXPECT_EQ(picker->cancelButton()->frame(), Rect(10, 10, 50, 25));
    EXPECT_EQ(picker->sureButton()->frame(), Rect(260, 10, 50, 25));
    EXPECT_EQ(picker->cancelButton()->tag(), 1);
    EXPECT_EQ(picker->sureButton()->tag(), 2);
    ASSERT_NE(picker->datePicker(), nullptr);
    EXPECT_EQ(picker->datePicker()->frame(), Rect(0, 45, 320, 215));
    EXPECT_EQ(picker->datePicker()->datePickerMode(), DatePicker::Mode::Date);
    EXPECT_TRUE(h.hasText(QStringLiteral("取消")));
    EXPECT_TRUE(h.hasText(QStringLiteral("确定")));
    h.screenshot(QStringLiteral("widgets_key_picker_date"));
}

// Confirming an untouched wheel hands back exactly the date and index path the opener set, then
// takes the panel off screen.
TEST_F(ZVKeyPickerBottomViewTest, SureWithoutTouchingDeliversTheOpenersDate)
{
    ZVKeyPickerBottomView* picker = openPicker(0, false);
    const QDateTime birthday(QDate(2008, 5, 4), QTime(0, 0));
    picker->setDate(birthday);
    picker->setIndexPath(IndexPath::forRow(3, 0));
    // Settling lets the wheel take the new date before sure is tapped.
    h.settle();
    h.tap(picker->sureButton());
    EXPECT_EQ(chooser.chosen, QList<QDateTime>({birthday}));
    EXPECT_EQ(chooser.indexPath, IndexPath::forRow(3, 0));
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(ZVKeyPickerBottomViewTest, TurningTheWheelsChoosesAnotherDay)
{
    ZVKeyPickerBottomView* picker = openPicker(0, false);
    picker->setDate(QDateTime(QDate(2008, 5, 4), QTime(0, 0)));
    DatePicker* wheel = picker->datePicker();
    // In date mode, column 2 is the day and column 1 is the month, so May 4 becomes May 3 and then
    // July 3.
    tapWheel(wheel, 2, -1);   // the day above: 3
    tapWheel(wheel, 1, 2);    // two months on: July
    h.screenshot(QStringLiteral("widgets_key_picker_turned"));
    h.tap(picker->sureButton());
    ASSERT_EQ(chooser.chosen.size(), 1);
    EXPECT_EQ(chooser.chosen.first().date(), QDate(2008, 7, 3));
}

// With type 1 and a minimum set first, no turn of the wheel can go below the minimum. Each
// backward move settles at or after it.
TEST_F(ZVKeyPickerBottomViewTest, WithAMinimumNoEarlierMomentCanBeChosen)
{
    const QDateTime opened = QDateTime::currentDateTime();
    ZVKeyPickerBottomView* picker = openPicker(1, true);
    DatePicker* wheel = picker->datePicker();
    EXPECT_EQ(wheel->datePickerMode(), DatePicker::Mode::DateAndTime);
    ASSERT_TRUE(wheel->minimumDate().isValid());
    // The one-second slack covers a minimum set in the same second that opened was read, but
    // stored a little earlier.
    EXPECT_GE(wheel->minimumDate(), opened.addSecs(-1));
    // The day, the hour and the minute before all come back to the minimum.
    tapWheel(wheel, 0, -1);
    tapWheel(wheel, 1, -1);
    tapWheel(wheel, 2, -2);
    // Dragging 90 points down over the day column pulls earlier days into view, which is one more
    // attempt to go backwards.
    h.drag(wheel->convertPoint({40, 100}, nullptr), wheel->convertPoint({40, 190}, nullptr));
    EXPECT_GE(wheel->date(), wheel->minimumDate());
    h.screenshot(QStringLiteral("widgets_key_picker_minimum"));
    // A later day is taken.
    tapWheel(wheel, 0, 1);
    h.tap(picker->sureButton());
    ASSERT_EQ(chooser.chosen.size(), 1);
    EXPECT_GE(chooser.chosen.first(), opened.addSecs(-1));
    // The minimum is roughly now, so one day on is more than 23 hours after opened. The hour short
    // of a full day leaves room for the hour and minute columns.
    EXPECT_GT(chooser.chosen.first(), opened.addSecs(23 * 3600));
}

// Here setHasMin comes after setShowType, so the wheel has no minimum. Moving to the day before
// today is then accepted.
TEST_F(ZVKeyPickerBottomViewTest, AMinimumAskedForAfterThePickerWasMadeHasNoEffect)
{
    auto* picker = new ZVKeyPickerBottomView(screenView()->bounds());
    picker->setDelegate(&chooser);
    picker->setShowType(0);
    picker->setHasMin(true);
    add(picker);
    EXPECT_FALSE(picker->datePicker()->minimumDate().isValid());
    const QDate today = picker->datePicker()->date().date();
    tapWheel(picker->datePicker(), 2, -1);
    h.tap(picker->sureButton());
    EXPECT_EQ(chooser.chosen.first().date(), today.addDays(-1));
}

// A date set before the type is kept by the view, but the wheel does not take it. Only dates set
// after setShowType, as in the sure test above, reach the wheel.
TEST_F(ZVKeyPickerBottomViewTest, DateSetBeforeTheKindStaysOffThePicker)
{
    auto* picker = new ZVKeyPickerBottomView(screenView()->bounds());
    picker->setDelegate(&chooser);
    const QDateTime early(QDate(2001, 1, 1), QTime(8, 0));
    picker->setDate(early);
    picker->setShowType(0);
    add(picker);
    EXPECT_EQ(picker->date(), early);
    EXPECT_NE(picker->datePicker()->date(), early);
}

// (160, 22) is the middle of the top bar, while (160, 100) lies on the veil above the content,
// which starts at y 308. Only the veil tap cancels.
TEST_F(ZVKeyPickerBottomViewTest, CancelAndAVeilTapCancelButATapOnTheBarDoesNothing)
{
    ZVKeyPickerBottomView* picker = openPicker(0, false);
    h.tapAt(picker->topView()->convertPoint({160, 22}, nullptr));
    EXPECT_EQ(picker->superview(), screenView());
    EXPECT_EQ(chooser.cancels, 0);
    h.tapAt({160, 100});
    EXPECT_EQ(chooser.cancels, 1);
    EXPECT_EQ(picker->superview(), nullptr);
    EXPECT_TRUE(chooser.chosen.isEmpty());

    // A fresh panel checks the cancel button on its own. The count goes to 2 because the same
    // Chooser is shared, and no date is ever chosen.
    ZVKeyPickerBottomView* second = openPicker(0, false);
    h.tap(second->cancelButton());
    EXPECT_EQ(chooser.cancels, 2);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_TRUE(chooser.chosen.isEmpty());
}

// With no delegate to notify, sure still takes the panel off screen.
TEST_F(ZVKeyPickerBottomViewTest, WithoutADelegateTheButtonsStillClose)
{
    ZVKeyPickerBottomView* picker = openPicker(0, false);
    picker->setDelegate(nullptr);
    h.tap(picker->sureButton());
    EXPECT_EQ(picker->superview(), nullptr);
}

} // namespace

namespace {

class ListPicker : public ZVKeyPickerBottomViewTest {
protected:
    // This is the list counterpart of tapWheel. It uses the component's rect and the PickerView
    // row height.
    void tapList(PickerView* list, int column, int steps)
    {
        const Rect col = list->rectForComponent(column);
        h.tapAt(list->convertPoint({col.midX(), list->selectionRect().midY() + steps * PickerView::rowHeight}, nullptr));
    }
};

// Type 2 shows a single column built from oneArray. Two rows below the selection picks index 2,
// and the delegate still fires once on sure.
TEST_F(ListPicker, OneColumnListHandsBackTheRowTurnedTo)
{
    auto* picker = new ZVKeyPickerBottomView(screenView()->bounds());
    picker->setDelegate(&chooser);
    picker->setShowType(2);
    picker->setOneArray({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"), QStringLiteral("科学")});
    add(picker);
    ASSERT_NE(picker->otherPicker(), nullptr);
    EXPECT_EQ(picker->otherPicker()->numberOfComponents(), 1);
    EXPECT_EQ(picker->otherPicker()->frame(), Rect(0, 45, 320, 215));
    tapList(picker->otherPicker(), 0, 2);
    h.screenshot(QStringLiteral("widgets_key_picker_list"));
    h.tap(picker->sureButton());
    EXPECT_EQ(picker->oneIndex(), 2);
    EXPECT_EQ(picker->twoIndex(), 0);   // the second column was never turned
    EXPECT_EQ(chooser.chosen.size(), 1);
}

// In type 3, column 0 is fed by twoArray but its row is reported through oneIndex. Column 1 always
// has three rows. The oneIndex set before add preselects row 1, and the two taps then move to
// column 1 row 1 and column 0 row 0.
TEST_F(ListPicker, TwoColumnsListTheSecondArrayAndThreeFixedRows)
{
    auto* picker = new ZVKeyPickerBottomView(screenView()->bounds());
    picker->setDelegate(&chooser);
    picker->setShowType(3);
    picker->setTwoArray({QStringLiteral("一年级"), QStringLiteral("二年级")});
    picker->setOneIndex(1);
    add(picker);
    PickerView* list = picker->otherPicker();
    EXPECT_EQ(list->numberOfComponents(), 2);
    EXPECT_EQ(list->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(list->numberOfRowsInComponent(1), 3);
    EXPECT_EQ(list->selectedRowInComponent(0), 1);
    tapList(list, 1, 1);
    tapList(list, 0, -1);
    h.tap(picker->sureButton());
    EXPECT_EQ(picker->oneIndex(), 0);
    EXPECT_EQ(picker->twoIndex(), 1);
}

} // namespace
