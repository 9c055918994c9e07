#pragma once
#include "Geometry.h"
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A class row of the class picker: the class name and its check mark. It has no behaviour of
// its own; the picker fills it, tags the mark and marks it.
class ZVSelectClassTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "SelectClassTableViewCell";
    static constexpr double kHeight = 52;
    explicit ZVSelectClassTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    // The round check mark of the folder's pickers and forms: empty, ticked when selected.
    static ui::Button* checkMarkButton(const ui::Rect& frame = {});

    ui::Label* classNameLabel() const { return m_classNameLabel; }
    ui::Button* selectButton() const { return m_selectButton; }

    void layoutSubviews() override;

private:
    ui::Label* m_classNameLabel = nullptr;
    ui::Button* m_selectButton = nullptr;
};
