/*
 * Keeps, for each component, a row count taken from the data source and a selected row, and
 * answers the wheel control's questions from these two lists. reloadAllComponents sizes both lists
 * and then refreshes each component, and reloadComponent clamps the kept selection into the new
 * range. selectRow sets a row without telling anyone. turnComponent, which is reached through
 * turnWheel, clamps the new row, tells the delegate and sends ValueChanged only when the row
 * really changed. wheelRow asks the delegate for the title of a row offset from the selected one.
 */
#include "PickerView.h"

#include <algorithm>

namespace ui {

PickerView::PickerView(const Rect& frame, QWidget* parent) : WheelControl(frame, parent) {}

void PickerView::reloadAllComponents()
{
    // A missing data source, or a negative count from it, gives zero components.
    const int n = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    m_rows = QList<int>(n, 0);
    // m_rows starts over at zeros, but resize keeps the selections of components that remain, so
    // reloadComponent can clamp them rather than reset them.
    m_selected.resize(n, 0);
    for (int c = 0; c < n; ++c)
        reloadComponent(c);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= m_rows.size())
        return;
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInComponent(this, component)) : 0;
    m_rows[component] = rows;
    // Example: selection 7 with a new count of 5 becomes 4, and a count of 0 gives -1.
    m_selected[component] = rows == 0 ? -1 : std::clamp(m_selected[component], 0, rows - 1);
    update();
}

void PickerView::selectRow(int row, int component, bool)
{
    if (component < 0 || component >= m_rows.size() || m_rows[component] == 0)
        return;
    // Example: row 9 on a 5-row wheel selects 4, and row -2 selects 0.
    m_selected[component] = std::clamp(row, 0, m_rows[component] - 1);
    update();
}

void PickerView::turnComponent(int component, int steps)
{
    if (component < 0 || component >= m_rows.size() || m_rows[component] == 0 || steps == 0)
        return;
    // Example: selected 3, 5 rows and steps +4 clamp to 4; if 4 was already selected, the early
    // return below sends nothing.
    const int next = std::clamp(m_selected[component] + steps, 0, m_rows[component] - 1);
    if (next == m_selected[component])
        return;
    m_selected[component] = next;
    update();
    if (m_delegate)
        m_delegate->didSelectRow(this, next, component);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool PickerView::wheelRow(int wheel, int steps, QString& text, bool& disabled) const
{
    if (!m_delegate)
        return false;
    // The row is relative to the selection: steps -1 is the row shown above the middle one.
    const int row = m_selected[wheel] + steps;
    // An empty wheel (selection -1) or an offset past either end has no row to draw.
    if (m_selected[wheel] < 0 || row < 0 || row >= m_rows[wheel])
        return false;
    // The delegate's signature takes a non-const picker, so const is cast away to pass this.
    text = m_delegate->titleForRow(const_cast<PickerView*>(this), row, wheel);
    disabled = false;
    return true;
}

} // namespace ui
