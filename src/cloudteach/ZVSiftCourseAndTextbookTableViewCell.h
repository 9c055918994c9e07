#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// A subject-and-textbook pair of the set-up list: the subject, the textbook, and the buttons to
// make it the main pair, to edit it and to choose it. The list fills and wires it.
class ZVSiftCourseAndTextbookTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "SiftCourseAndTextbookTableViewCell";
    explicit ZVSiftCourseAndTextbookTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ui::Label* courseLabel() const { return m_courseLabel; }
    ui::Label* textbookLabel() const { return m_textbookLabel; }
    ui::Button* setMainCourseButton() const { return m_setMainCourseButton; }
    ui::Button* editButton() const { return m_editButton; }
    ui::Button* siftTextbookButton() const { return m_siftTextbookButton; }

    void layoutSubviews() override;

private:
    ui::Label* m_courseLabel = nullptr;
    ui::Label* m_textbookLabel = nullptr;
    ui::Button* m_setMainCourseButton = nullptr;
    ui::Button* m_editButton = nullptr;
    ui::Button* m_siftTextbookButton = nullptr;
};
