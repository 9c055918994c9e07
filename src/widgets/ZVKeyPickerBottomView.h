#pragma once
#include "IndexPath.h"
#include "PickerView.h"
#include "View.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

namespace ui {
class Button;
class DatePicker;
class TapGestureRecognizer;
} // namespace ui

class ZVKeyPickerBottomView;

class ECKeyPickerBottomViewDelegate {
public:
    virtual ~ECKeyPickerBottomViewDelegate() = default;
    // "确定": the delegate reads the choice (date, indexPath) from the view.
    virtual void pickerBottomView(ZVKeyPickerBottomView* view, const QVariantList& withUserInfo) = 0;
    virtual void cancelBottomView() {}
};

// A bottom panel with a date picker (or a list picker) under a bar with "取消" and "确定",
// over a dimmed veil that covers the rest of its parent. It removes itself after either
// button or a tap on the veil; the opener builds a new one each time.
class ZVKeyPickerBottomView : public ui::View, private ui::PickerViewDataSource, private ui::PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr double panelHeight = 260;
    static constexpr double barHeight = 45;

    explicit ZVKeyPickerBottomView(const ui::Rect& frame, QWidget* parent = nullptr);

    ui::View* contentView() const { return m_contentView; }
    ui::View* topView() const { return m_topView; }
    ui::Button* cancelButton() const { return m_cancelButton; }
    ui::Button* sureButton() const { return m_sureButton; }

    unsigned showType() const { return m_showType; }
    // 0 date, 1 date and time: creates the date picker on first use and sets its mode;
    // 2 a one-column list of oneArray; 3 and above two columns (twoArray, then three fixed rows).
    void setShowType(unsigned showType);
    ECKeyPickerBottomViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ECKeyPickerBottomViewDelegate* delegate) { m_delegate = delegate; }
    // After "确定" the chosen date. Setting it moves the date picker when there is one.
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);
    // Any value the opener wants back with the choice (the row it was opened for).
    ui::IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const ui::IndexPath& indexPath) { m_indexPath = indexPath; }
    // Set before the picker is created: its minimum is the moment of its creation.
    bool hasMin() const { return m_hasMin; }
    void setHasMin(bool hasMin) { m_hasMin = hasMin; }
    ui::DatePicker* datePicker() const { return m_datePicker; }
    ui::PickerView* otherPicker() const { return m_otherPicker; }

    // Rows of the list picker; setting either reloads it.
    QStringList oneArray() const { return m_oneArray; }
    void setOneArray(const QStringList& rows);
    QStringList twoArray() const { return m_twoArray; }
    void setTwoArray(const QStringList& rows);
    // After "确定" the chosen rows; setting either also turns the list picker to that row.
    qint64 oneIndex() const { return m_oneIndex; }
    void setOneIndex(qint64 index);
    qint64 twoIndex() const { return m_twoIndex; }
    void setTwoIndex(qint64 index);

private:
    void buttonTapped(int tag);
    void veilTapped(ui::TapGestureRecognizer* tap);
    ui::DatePicker* ensureDatePicker();
    ui::PickerView* ensureOtherPicker();
    bool twoColumns() const { return m_showType >= 3; }
    int numberOfComponentsInPickerView(ui::PickerView*) override;
    int numberOfRowsInComponent(ui::PickerView*, int component) override;
    QString titleForRow(ui::PickerView*, int row, int component) override;
    void didSelectRow(ui::PickerView*, int row, int component) override;

    ui::View* m_contentView = nullptr;
    ui::View* m_topView = nullptr;
    ui::Button* m_cancelButton = nullptr;
    ui::Button* m_sureButton = nullptr;
    ui::DatePicker* m_datePicker = nullptr;
    ui::PickerView* m_otherPicker = nullptr;
    QStringList m_oneArray;
    QStringList m_twoArray;
    qint64 m_oneIndex = 0;
    qint64 m_twoIndex = 0;
    // The rows last turned to: the first column starts on its first row, the second on none.
    qint64 m_one = 0;
    qint64 m_two = -1;
    ECKeyPickerBottomViewDelegate* m_delegate = nullptr;
    QDateTime m_date;
    ui::IndexPath m_indexPath;
    unsigned m_showType = 0;
    bool m_hasMin = false;
};
