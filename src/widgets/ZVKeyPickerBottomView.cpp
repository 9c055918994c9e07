#include "ZVKeyPickerBottomView.h"

#include "Button.h"
#include "Color.h"
#include "DatePicker.h"
#include "GestureRecognizer.h"
#include "ZVCommonFunctions.h"

namespace {
constexpr int kCancelTag = 1;
constexpr int kSureTag = 2;
} // namespace

ZVKeyPickerBottomView::ZVKeyPickerBottomView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    const double w = frame.width();
    const double h = frame.height();
    setBackgroundColor(QColor(0, 0, 0, int(0.1 * 255)));
    auto* tap = new ui::TapGestureRecognizer(
        [this](ui::GestureRecognizer* g) { veilTapped(static_cast<ui::TapGestureRecognizer*>(g)); });
    addGestureRecognizer(tap);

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
        m_datePicker->setDatePickerMode(m_showType == 0 ? ui::DatePicker::Mode::Date : ui::DatePicker::Mode::DateAndTime);
        if (m_hasMin)
            m_datePicker->setMinimumDate(QDateTime::currentDateTime());
        m_contentView->addSubview(m_datePicker);
    }
    return m_datePicker;
}

void ZVKeyPickerBottomView::setShowType(unsigned showType)
{
    m_showType = showType;
    if (showType > 1)
        return;   // the list kinds are not offered: no screen asks for them
    ui::DatePicker* picker = ensureDatePicker();
    m_contentView->bringSubviewToFront(picker);
    picker->setDatePickerMode(showType == 0 ? ui::DatePicker::Mode::Date : ui::DatePicker::Mode::DateAndTime);
}

void ZVKeyPickerBottomView::setDate(const QDateTime& date)
{
    m_date = date;
    if (m_datePicker)
        m_datePicker->setDate(date);
}

void ZVKeyPickerBottomView::buttonTapped(int tag)
{
    ui::Strong<ui::View> keep(this);
    if (tag == kSureTag) {
        if (m_showType <= 1 && m_datePicker)
            m_date = m_datePicker->date();
        if (m_delegate)
            m_delegate->pickerBottomView(this, QVariantList());
    } else if (m_delegate) {
        m_delegate->cancelBottomView();
    }
    removeFromSuperview();
}

void ZVKeyPickerBottomView::veilTapped(ui::TapGestureRecognizer* tap)
{
    if (m_contentView->bounds().contains(tap->locationInView(m_contentView)))
        return;
    buttonTapped(kCancelTag);
}
