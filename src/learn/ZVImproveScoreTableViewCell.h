/*
 * Declares the course cell. It keeps the shared record it shows alive as long as the cell holds
 * it, and exposes its four subviews, which the constructor creates and setLessonInfo fills.
 */
#pragma once
#include "TableViewCell.h"
#include "ZVLessonWorkInfo.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// A course of the score-improvement home: "subject｜grade semester", its lessons and the share done.
class ZVImproveScoreTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    ZVImproveScoreTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    const std::shared_ptr<ZVLessonWorkInfo>& lessonInfo() const { return m_lessonInfo; }
    void setLessonInfo(const std::shared_ptr<ZVLessonWorkInfo>& lessonInfo);
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* periodLabel() const { return m_periodLabel; }
    ui::Label* percentLabel() const { return m_percentLabel; }

private:
    std::shared_ptr<ZVLessonWorkInfo> m_lessonInfo;
    ui::Label* m_titleLabel = nullptr;
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_periodLabel = nullptr;
    ui::Label* m_percentLabel = nullptr;
};
