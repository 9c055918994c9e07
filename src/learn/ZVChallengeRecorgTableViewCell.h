#pragma once
#include "TableViewCell.h"

#include <QList>

namespace ui {
class ImageView;
class Label;
}

// One past challenge: the clock icon and end time on the left, the badge on the right; a row of
// five stars below the badge once it is given a count of full stars.
class ZVChallengeRecorgTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    ZVChallengeRecorgTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    ui::ImageView* timeImageView() const { return m_timeImageView; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::Label* collegeLabel() const { return m_collegeLabel; }
    ui::ImageView* collegeImageView() const { return m_collegeImageView; }
    ui::View* starImageView() const { return m_starImageView; }
    qint64 temp() const { return m_temp; }
    void setTemp(qint64 temp);

    void layoutSubviews() override;

private:
    ui::ImageView* m_timeImageView = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::Label* m_collegeLabel = nullptr;
    ui::ImageView* m_collegeImageView = nullptr;
    ui::View* m_starImageView = nullptr;
    qint64 m_temp = 0;
};
