#pragma once
#include "TableViewCell.h"
#include "ZVSchoolClassInfo.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The card of one elite-school class: the school's badge on the card's picture, the class and
// school names, the head teacher with avatar, and the school's introduction.
class ZVEliteClassTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "eliteClassCell";
    static constexpr double kHeight = 255;
    explicit ZVEliteClassTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    const std::shared_ptr<ZVSchoolClassInfo>& classInfo() const { return m_classInfo; }
    void setClassInfo(const std::shared_ptr<ZVSchoolClassInfo>& classInfo);

    ui::ImageView* schoolBGView() const { return m_schoolBGView; }
    ui::ImageView* schoolImageView() const { return m_schoolImageView; }
    ui::Label* classNameLabel() const { return m_classNameLabel; }
    ui::Label* schoolNameLabel() const { return m_schoolNameLabel; }
    ui::ImageView* chargeImageView() const { return m_chargeImageView; }
    ui::Label* chargeNameLabel() const { return m_chargeNameLabel; }
    ui::Label* schoolIntroLabel() const { return m_schoolIntroLabel; }
    // The width the head teacher's name gets: 64 at least, else its own width plus 5.
    double chargeNameLabelWidth() const { return m_chargeNameLabelWidth; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZVSchoolClassInfo> m_classInfo;
    ui::ImageView* m_schoolBGView = nullptr;
    ui::ImageView* m_schoolImageView = nullptr;
    ui::Label* m_classNameLabel = nullptr;
    ui::Label* m_schoolNameLabel = nullptr;
    ui::ImageView* m_chargeImageView = nullptr;
    ui::Label* m_chargeNameLabel = nullptr;
    ui::Label* m_schoolIntroLabel = nullptr;
    double m_chargeNameLabelWidth = 64;
};
