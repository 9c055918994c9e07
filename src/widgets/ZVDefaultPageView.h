#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The page a list lays over its empty table: a grey picture near the top, one line of text
// under it and, for one kind, a second line, saying why there is nothing to show.
class ZVDefaultPageView : public ui::View {
    Q_OBJECT
public:
    explicit ZVDefaultPageView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    unsigned pageType() const { return m_pageType; }
    // Fills picture and title for the kind; kinds outside 1–17 (0 included) show no picture
    // and an empty title, which a caller may then fill itself.
    void setPageType(unsigned pageType);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* detailLabel() const { return m_detailLabel; }

    void layoutSubviews() override;
    void draw(QPainter&, const ui::Rect&) override {}

private:
    unsigned m_pageType = 0;
    ui::Label* m_titleLabel = nullptr;
    ui::ImageView* m_imageView = nullptr;
    ui::Label* m_detailLabel = nullptr;
};
