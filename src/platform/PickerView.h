#pragma once
#include "WheelControl.h"

#include <QList>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView* pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView* pickerView, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView*, int /*row*/, int /*component*/) { return {}; }
    // The user turned a wheel to a new row.
    virtual void didSelectRow(PickerView*, int /*row*/, int /*component*/) {}
};

// A wheel list picker: one wheel per component, turned by a flick (a vertical drag) or by a
// tap on a row above or below the middle one; the middle row is the chosen one.
class PickerView : public WheelControl {
    Q_OBJECT
public:
    explicit PickerView(const Rect& frame = {}, QWidget* parent = nullptr);

    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource* d) { m_dataSource = d; reloadAllComponents(); }
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* d) { m_delegate = d; update(); }

    int numberOfComponents() const { return int(m_rows.size()); }
    int numberOfRowsInComponent(int component) const { return m_rows.value(component); }
    void reloadAllComponents();
    void reloadComponent(int component);
    // Selects a row as the program does: the delegate is not told. -1 when the wheel is empty.
    void selectRow(int row, int component, bool animated = false);
    int selectedRowInComponent(int component) const { return m_selected.value(component, -1); }

    Rect rectForComponent(int component) const { return wheelRect(component); }
    // Turns a wheel as the user does and tells the delegate when the row changed.
    void turnComponent(int component, int steps);

protected:
    int wheelCount() const override { return numberOfComponents(); }
    void turnWheel(int wheel, int steps) override { turnComponent(wheel, steps); }
    bool wheelRow(int wheel, int steps, QString& text, bool& disabled) const override;

private:
    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<int> m_rows;
    QList<int> m_selected;
};

} // namespace ui
