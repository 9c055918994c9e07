#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// What the four rows of the notification centre share: the title, time and text labels with
// their fonts and colours, every row 130 points high. The rows hold no record; the list fills
// them each time it hands one out.
class ZVNotListTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 130;

    ZVNotListTableViewCell(const QString& reuseIdentifier);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::Label* detailsLabel() const { return m_detailsLabel; }

    void setTexts(const QString& title, const QString& time, const QString& text);

protected:
    // The circular selection button of the edit-mode rows: 30 × 30 at (15, 20), a grey ring,
    // the tick picture when selected. The list sets its tag and selected state per row.
    ui::Button* addSelectionButton();
    // Lays the three labels out from a left edge: the title on one line as wide as the row
    // allows (titleRightInset points short of its right edge), the time at a fixed size, the
    // text (indented by textIndent) filling down to 20 points above the row's bottom, 9 points
    // short of its right edge.
    void layoutLabels(double left, double titleHeight, double timeHeight, double timeGap, double textGap,
                      double textIndent, double titleRightInset = kTextRightInset);

    static constexpr double kTextRightInset = 9;

private:
    ui::Label* m_titleLabel;
    ui::Label* m_timeLabel;
    ui::Label* m_detailsLabel;
};
