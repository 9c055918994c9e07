#pragma once
#include "TableViewCell.h"
#include "ZVImproveCourseTableViewCellDelegate.h"
#include "ZVImproveLessonInfo.h"

#include <QPointer>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
}

// A lesson of a course: its number and name on a rounded card, the badge and words of the
// student's best result, and "挑战" to take the lesson's challenge. The badge leads to the
// lesson's records. A parent can do neither.
class ZVImproveCourseTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "improveCourseCell";
    static constexpr double kScoredHeight = 130;
    static constexpr double kPlainHeight = 74;

    explicit ZVImproveCourseTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ZVImproveCourseTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVImproveCourseTableViewCellDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<ZVImproveLessonInfo>& lessonInfo() const { return m_lessonInfo; }
    void setLessonInfo(const std::shared_ptr<ZVImproveLessonInfo>& lessonInfo);

    ui::View* baseView() const { return m_baseView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* highLabel() const { return m_highLabel; }
    ui::Label* tipLabel() const { return m_tipLabel; }
    ui::ImageView* iconView() const { return m_iconView; }
    ui::Button* challengeButton() const { return m_challengeButton; }

    void layoutSubviews() override;

private:
    void awakeFromNib();
    void tell(unsigned click);

    ZVImproveCourseTableViewCellDelegate* m_delegate = nullptr;
    std::shared_ptr<ZVImproveLessonInfo> m_lessonInfo;
    ui::View* m_baseView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_highLabel = nullptr;
    ui::Label* m_tipLabel = nullptr;
    ui::ImageView* m_iconView = nullptr;
    ui::Button* m_challengeButton = nullptr;
};
