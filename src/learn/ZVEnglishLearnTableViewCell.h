/*
 * Declares the category row with its reuse identifier and height, which the list screen uses to
 * register, dequeue and size it. The cell keeps the type it shows and exposes its parts.
 */
#pragma once
#include "TableViewCell.h"
#include "ZVEnglishLearnType.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One spoken-English category: icon, name, description, number of levels and the part done.
class ZVEnglishLearnTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "englishLearnCell";
    // The height of 91 fits the 60-point icon at y 15.5 plus a 15.5 margin below it.
    static constexpr double kHeight = 91;

    ZVEnglishLearnTableViewCell();

    const std::shared_ptr<ZVEnglishLearnType>& learnType() const { return m_learnType; }
    void setLearnType(const std::shared_ptr<ZVEnglishLearnType>& learnType);

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* typeLabel() const { return m_typeLabel; }
    ui::Label* numLabel() const { return m_numLabel; }
    ui::Label* rateLabel() const { return m_rateLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZVEnglishLearnType> m_learnType;
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_typeLabel = nullptr;
    ui::Label* m_numLabel = nullptr;
    ui::Label* m_rateLabel = nullptr;
};
