#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A row of the subject, textbook and class pickers: a check button whose selected state marks
// the choice, and the name. The row takes the tap; the button only shows.
class ZVSelectCourseTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "SelectCourseTableViewCell";
    explicit ZVSelectCourseTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ui::Button* selectButton() const { return m_selectButton; }
    ui::Label* courseLabel() const { return m_courseLabel; }

    void layoutSubviews() override;

private:
    ui::Button* m_selectButton = nullptr;
    ui::Label* m_courseLabel = nullptr;
};
