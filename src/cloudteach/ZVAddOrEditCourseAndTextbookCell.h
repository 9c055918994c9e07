#pragma once
#include "TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the add/edit screen: the caption ("科目" or "教材"), the chosen value and an arrow.
class ZVAddOrEditCourseAndTextbookCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AddOrEditCourseAndTextbookCell";
    explicit ZVAddOrEditCourseAndTextbookCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ui::Label* courseOrTextbookLabel() const { return m_courseOrTextbookLabel; }
    ui::Label* courseOrTextbookNameLabe() const { return m_courseOrTextbookNameLabe; }
    ui::ImageView* rigntArrowImageView() const { return m_rigntArrowImageView; }

    void layoutSubviews() override;

private:
    ui::Label* m_courseOrTextbookLabel = nullptr;
    ui::Label* m_courseOrTextbookNameLabe = nullptr;
    ui::ImageView* m_rigntArrowImageView = nullptr;
};
