#pragma once
#include "CollectionViewCell.h"

namespace ui {

class ImageView;
class Label;

// A tile of the photo picker: the asset's thumbnail, its place in the pick order in a round
// badge (empty circle when not picked) and, for a video, its length along the bottom.
class PhotoPickerCell : public CollectionViewCell {
    Q_OBJECT
public:
    explicit PhotoPickerCell(const Rect& frame = {}, QWidget* parent = nullptr);

    ImageView* thumbnailView() const { return m_thumbnail; }
    Label* orderLabel() const { return m_order; }
    Label* durationLabel() const { return m_duration; }
    // 0: not picked.
    void setPickOrder(int order);
    // Negative: no length shown (a photo).
    void setDuration(double seconds);
    void layoutSubviews() override;

private:
    ImageView* m_thumbnail = nullptr;
    Label* m_order = nullptr;
    Label* m_duration = nullptr;
};

} // namespace ui
