#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A class of the class set-up: its name and the delete button the screen shows or hides.
class ZVClassListTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClassListTableViewCell";
    explicit ZVClassListTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ui::Label* classNamelabel() const { return m_classNamelabel; }
    ui::Button* delateButton() const { return m_delateButton; }

    void layoutSubviews() override;

private:
    ui::Label* m_classNamelabel = nullptr;
    ui::Button* m_delateButton = nullptr;
};
