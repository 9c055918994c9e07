#pragma once
#include "CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A tile of the add-resource panel: the picture, its delete button (tag 23) and, for a video,
// a bar with the duration.
class ZVResourceFileCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "fileCell";
    static constexpr int kDeleteTag = 23;
    explicit ZVResourceFileCollectionViewCell(const ui::Rect& frame = {});

    ui::ImageView* imageView() const { return m_imageView; }
    ui::Button* deleteButton() const { return m_deleteButton; }
    ui::View* bottomView() const { return m_bottomView; }
    ui::Label* timeLabel() const { return m_timeLabel; }

    // Whole seconds; shows them as minutes and seconds in the duration bar, and shows the bar.
    QString time() const { return m_time; }
    void setTime(const QString& seconds);
    bool staticImage() const { return m_staticImage; }
    void setStaticImage(bool on);

    void layoutSubviews() override;

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Button* m_deleteButton = nullptr;
    ui::View* m_bottomView = nullptr;
    ui::ImageView* m_videoIcon = nullptr;
    ui::Label* m_timeLabel = nullptr;
    QString m_time;
    bool m_staticImage = false;
};
