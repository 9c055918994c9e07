/*
 * A bottom panel of panelHeight over a veil, holding either a date picker or a list picker, each
 * made on first use. The opener sets its show type, rows, indices and date; the pickers read back
 * what the user turns to. Only "确定" copies the date or the rows turned to into the values the
 * delegate reads. Both buttons and a veil tap end in buttonTapped, which tells the delegate and
 * then removes the panel.
 */
#include "ZVKeyPickerBottomView.h"

#include "Button.h"
#include "Color.h"
#include "DatePicker.h"
#include "GestureRecognizer.h"
#include "ZVCommonFunctions.h"

namespace {
constexpr int kCancelTag = 1;
constexpr int kSureTag = 2;
const char* const kSecondColumn[] = {"1", "2", "3"};
} // namespace

ZVKeyPickerBottomView::ZVKeyPickerBottomView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    const double w = frame.width();
    const double h = frame.height();
    // The veil is black at one tenth opacity and takes taps over the whole view; veilTapped drops
    // those that land on the panel.
    setBackgroundColor(QColor(0, 0, 0, int(0.1 * 255)));
    auto* tap = new ui::TapGestureRecognizer(
        [this](ui::GestureRecognizer* g) { veilTapped(static_cast<ui::TapGestureRecognizer*>(g)); });
    addGestureRecognizer(tap);

    // The panel sits at the foot of the given frame, and the bar with both buttons sits at the
    // panel's top.
    m_contentView = new ui::View({0, h - panelHeight, w, panelHeight});
    m_contentView->setBackgroundColor(ui::colors::white());
    addSubview(m_contentView);

    m_topView = new ui::View({0, 0, w, barHeight});
    m_topView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f2f2f3")));
    m_contentView->addSubview(m_topView);

    const auto makeButton = [this](const QString& title, int tag, const ui::Rect& r) {
        auto* button = new ui::Button(r, ui::Button::Type::Custom);
        button->setTitle(title, ui::ControlState::Normal);
        button->setTitleColor(ui::colors::black(), ui::ControlState::Normal);
        button->setTag(tag);
        button->addTarget([this, tag] { buttonTapped(tag); }, ui::ControlEvent::TouchUpInside, this);
        m_topView->addSubview(button);
        return button;
    };
    m_cancelButton = makeButton(QStringLiteral("取消"), kCancelTag, {10, 10, 50, 25});
    m_sureButton = makeButton(QStringLiteral("确定"), kSureTag, {w - 60, 10, 50, 25});
}

ui::DatePicker* ZVKeyPickerBottomView::ensureDatePicker()
{
    if (!m_datePicker) {
        const ui::Rect panel = m_contentView->bounds();
        m_datePicker = new ui::DatePicker({0, barHeight, panel.width(), panel.height() - barHeight});
        m_datePicker->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
        // Only mode 0 is date-only; any other type that gets here shows date and time.
        m_datePicker->setDatePickerMode(m_showType == 0 ? ui::DatePicker::Mode::Date : ui::DatePicker::Mode::DateAndTime);
        // The minimum is read once, when the picker is made, so setHasMin after that has no
        // effect.
        if (m_hasMin)
            m_datePicker->setMinimumDate(QDateTime::currentDateTime());
        m_contentView->addSubview(m_datePicker);
    }
    return m_datePicker;
}

ui::PickerView* ZVKeyPickerBottomView::ensureOtherPicker()
{
    if (!m_otherPicker) {
        const ui::Rect panel = m_contentView->bounds();
        m_otherPicker = new ui::PickerView({0, barHeight, panel.width(), panel.height() - barHeight});
        m_otherPicker->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
        m_otherPicker->setDelegate(this);
        m_otherPicker->setDataSource(this);
        m_contentView->addSubview(m_otherPicker);
    }
    return m_otherPicker;
}

void ZVKeyPickerBottomView::setShowType(unsigned showType)
{
    m_showType = showType;
    // Types 2 and up use the list picker. Both pickers can exist at once, and the one brought to
    // the front is the one shown.
    if (showType > 1) {
        ui::PickerView* list = ensureOtherPicker();
        list->reloadAllComponents();
        m_contentView->bringSubviewToFront(list);
        return;
    }
    ui::DatePicker* picker = ensureDatePicker();
    m_contentView->bringSubviewToFront(picker);
    // The mode is set again because a picker made under an earlier type keeps its old mode.
    picker->setDatePickerMode(showType == 0 ? ui::DatePicker::Mode::Date : ui::DatePicker::Mode::DateAndTime);
}

void ZVKeyPickerBottomView::setDate(const QDateTime& date)
{
    m_date = date;
    if (m_datePicker)
        m_datePicker->setDate(date);
}

void ZVKeyPickerBottomView::setOneArray(const QStringList& rows)
{
    m_oneArray = rows;
    if (m_otherPicker)
        m_otherPicker->reloadAllComponents();
}

void ZVKeyPickerBottomView::setTwoArray(const QStringList& rows)
{
    m_twoArray = rows;
    if (m_otherPicker)
        m_otherPicker->reloadAllComponents();
}

void ZVKeyPickerBottomView::setOneIndex(qint64 index)
{
    m_oneIndex = index;
    // m_one follows the index so that "确定" without turning the first column keeps this row.
    m_one = index;
    if (m_otherPicker)
        m_otherPicker->selectRow(int(index), 0, true);
}

void ZVKeyPickerBottomView::setTwoIndex(qint64 index)
{
    m_twoIndex = index;
    m_two = index;
    // A one-column list has no column 1 to turn.
    if (m_otherPicker && twoColumns())
        m_otherPicker->selectRow(int(index), 1, true);
}

int ZVKeyPickerBottomView::numberOfComponentsInPickerView(ui::PickerView*) { return twoColumns() ? 2 : 1; }

int ZVKeyPickerBottomView::numberOfRowsInComponent(ui::PickerView*, int component)
{
    // The second column always has the three fixed rows, whatever the arrays hold.
    if (component == 1)
        return int(std::size(kSecondColumn));
    return int(twoColumns() ? m_twoArray.size() : m_oneArray.size());
}

QString ZVKeyPickerBottomView::titleForRow(ui::PickerView*, int row, int component)
{
    if (component == 1)
        return row >= 0 && row < int(std::size(kSecondColumn)) ? QString::fromUtf8(kSecondColumn[row]) : QString();
    // value() gives an empty title for a row outside the list.
    return (twoColumns() ? m_twoArray : m_oneArray).value(row);
}

void ZVKeyPickerBottomView::didSelectRow(ui::PickerView*, int row, int component)
{
    if (component == 0)
        m_one = row;
    else
        m_two = row;
}

void ZVKeyPickerBottomView::buttonTapped(int tag)
{
    ui::Strong<ui::View> keep(this);
    if (tag == kSureTag) {
        // Types 0 and 1 keep the date they were given unless the date picker exists.
        if (m_showType <= 1) {
            if (m_datePicker)
                m_date = m_datePicker->date();
        } else {
            // m_two starts at -1, so twoIndex stays as set until the second column has been
            // turned.
            if (m_one >= 0)
                m_oneIndex = m_one;
            if (m_two >= 0)
                m_twoIndex = m_two;
        }
        if (m_delegate)
            m_delegate->pickerBottomView(this, QVariantList());
    } else if (m_delegate) {
        m_delegate->cancelBottomView();
    }
    // The panel is removed after the delegate has run, on confirm and cancel alike.
    removeFromSuperview();
}

void ZVKeyPickerBottomView::veilTapped(ui::TapGestureRecognizer* tap)
{
    // Taps on the panel itself are not a cancel; only taps on the veil around it are.
    if (m_contentView->bounds().contains(tap->locationInView(m_contentView)))
        return;
    buttonTapped(kCancelTag);
}
