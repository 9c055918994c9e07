#pragma once
#include "Control.h"

#include <QList>
#include <QStringList>

namespace ui {

class Button;

// A row of equal-width segments with titles, one of them selected, drawn in the tint colour:
// a rounded outline, thin separators, and the selected segment filled with the tint. A tap on
// a segment that is not selected selects it and sends value-changed; setting the selection in
// code sends nothing, as on the phone.
class SegmentedControl : public Control {
    Q_OBJECT
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    int numberOfSegments() const { return int(m_segments.size()); }
    QString titleForSegmentAtIndex(int index) const;
    void insertSegmentWithTitle(const QString& title, int index);
    void removeAllSegments();

    int selectedSegmentIndex() const { return m_selected; }
    // An index outside the segments selects none.
    void setSelectedSegmentIndex(int index);

    // The title colour of the selected segment (the tint shows behind it); white by default.
    QColor selectedTitleColor() const { return m_selectedTitleColor; }
    void setSelectedTitleColor(const QColor& color);
    void setTitleFont(const QFont& font);

    // The view of a segment (taps land on it); nullptr outside the segments.
    Button* segmentButton(int index) const;

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) override;

protected:
    void tintColorDidChange() override { refresh(); }
    void didMoveToSuperview() override { refresh(); }

private:
    void segmentTapped(Button* segment);
    void refresh();

    QList<Button*> m_segments;
    int m_selected = kNoSegment;
    QColor m_selectedTitleColor = QColor(255, 255, 255);
    QFont m_font;
};

} // namespace ui
