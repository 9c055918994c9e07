/*
 * Builds, lays out and paints one table row. The text label, detail label and image view are made
 * on first use inside a content view. layoutSubviews splits the cell's width into an editing strip
 * on the left, an accessory or delete button on the right, and the content view between them, then
 * places the image and labels inside that content view according to the style. The selection,
 * highlight, editing and delete flags live on the cell, and each setter stores its flag and then
 * asks for a layout, a repaint or both, so layout and draw always read the current flags. The gray
 * selection fill is painted in draw only when no selected background view is set; when one is set,
 * applyBackground shows or hides it under the same condition.
 */
#include "TableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {
// Width of the strip that editingControlRect reserves on the left and that layoutSubviews indents
// the content view by.
constexpr double kEditIndent = 38;
// Space taken from the right for a painted accessory mark, when there is no accessory view and the
// cell is not editing.
constexpr double kAccessoryWidth = 33;
// Width of the delete button at the right edge; layoutSubviews also takes it from the content view
// while the button shows.
constexpr double kDeleteWidth = 74;
} // namespace

// The cell and its content view both start at 320 by 44; layoutSubviews later sizes the content
// view from the cell's own width and height.
TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : View({0, 0, 320, 44}, parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_style(style)
{
    setBackgroundColor(Qt::white);
    // The content view is added first, so labels and images added to it later move with the
    // editing indent.
    m_contentView = new View({0, 0, 320, 44});
    addSubview(m_contentView);
}

TableViewCell::~TableViewCell() = default;

Label* TableViewCell::textLabel()
{
    // Made on first call and given an empty rect, so setNeedsLayout is needed for layoutSubviews
    // to give it a real frame.
    if (!m_textLabel) {
        m_textLabel = new Label(Rect{});
        m_textLabel->setFont(Font::systemFont(17));
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

Label* TableViewCell::detailTextLabel()
{
    // The Default style never has a detail label; callers get nullptr.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailLabel) {
        m_detailLabel = new Label(Rect{});
        // Subtitle puts a 12-point detail under the title. The other styles put a 17-point detail
        // beside it, and in Value1 that detail is gray and right-aligned.
        m_detailLabel->setFont(Font::systemFont(m_style == TableViewCellStyle::Subtitle ? 12 : 17));
        m_detailLabel->setTextColor(m_style == TableViewCellStyle::Value1 ? QColor(142, 142, 147) : QColor(0, 0, 0));
        if (m_style == TableViewCellStyle::Value1)
            m_detailLabel->setTextAlignment(TextAlignment::Right);
        m_contentView->addSubview(m_detailLabel);
        setNeedsLayout();
    }
    return m_detailLabel;
}

ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(Rect{});
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

// The mark is painted in draw and its space is reserved in layoutSubviews, so both a layout and a
// repaint are requested.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    m_accessory = type;
    setNeedsLayout();
    update();
}

void TableViewCell::setAccessoryView(View* view)
{
    // Passing the view that is already set returns early, so it is not removed and added again.
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = view;
    // The new accessory view goes on the cell itself, not into the content view, so layoutSubviews
    // can place it beside the content.
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(View* view)
{
    if (m_selectedBackground)
        m_selectedBackground->removeFromSuperview();
    m_selectedBackground = view;
    if (view) {
        // Index 0 puts it below the content view, so it shows behind the labels.
        insertSubview(view, 0);
        view->setHidden(!(m_selected || m_highlighted));
    }
    setNeedsLayout();
}

void TableViewCell::applyBackground()
{
    // The selected look stays off when the selection style is None, and also while editing with
    // multiple selection, where the filled circle shows the choice instead.
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None
        && !(m_editing && m_multiSelect);
    if (m_selectedBackground)
        m_selectedBackground->setHidden(!on);
    update();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    applyBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    applyBackground();
}

void TableViewCell::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    // Leaving editing also drops the delete button, so the next edit session starts without it.
    if (!editing)
        m_confirming = false;
    setNeedsLayout();
    applyBackground();
}

void TableViewCell::setEditingControl(TableViewCellEditingStyle style, bool multiSelect)
{
    m_editingStyle = style;
    m_multiSelect = multiSelect;
    setNeedsLayout();
    update();
}

void TableViewCell::setShowsDeleteConfirmation(bool on, const QString& title)
{
    m_confirming = on;
    m_deleteTitle = title;
    setNeedsLayout();
    update();
}

Rect TableViewCell::editingControlRect() const
{
    // The strip exists only while editing and when it has something to show: a selection circle,
    // or an editing style other than None. For example, editing with style None and no multiSelect
    // gives an empty rect, so the content view is not indented.
    const bool shown = m_editing && (m_multiSelect || m_editingStyle != TableViewCellEditingStyle::None);
    return shown ? Rect{0, 0, kEditIndent, height()} : Rect{};
}

Rect TableViewCell::deleteConfirmationRect() const
{
    // The button is flush with the right edge: a 320-wide cell puts it at x 246 with width 74.
    return m_confirming ? Rect{width() - kDeleteWidth, 0, kDeleteWidth, height()} : Rect{};
}

void TableViewCell::setSeparatorVisible(bool on)
{
    if (m_separator != on) {
        m_separator = on;
        update();
    }
}

void TableViewCell::layoutSubviews()
{
    const double indent = editingControlRect().width();
    // Only one item is taken from the right. The delete button wins over an accessory view, and an
    // accessory view wins over a painted mark. Example: a 320-wide cell with a 24-wide accessory
    // view places the view at x 281 and ends the content view at 276.
    double right = width();
    if (m_confirming)
        right -= kDeleteWidth;
    else if (m_accessoryView) {
        const Size s = m_accessoryView->size();
        m_accessoryView->setFrame({right - 15 - s.width, (height() - s.height) / 2, s.width, s.height});
        right -= 15 + s.width + 5;
    } else if (m_accessory != TableViewCellAccessoryType::None && !m_editing)
        right -= kAccessoryWidth;
    // The width is clamped to zero, so a narrow cell with both an indent and an accessory never
    // gets a negative width.
    m_contentView->setFrame({indent, 0, std::max(0.0, right - indent), height()});
    if (m_selectedBackground)
        m_selectedBackground->setFrame(bounds());

    const double w = m_contentView->width(), h = m_contentView->height();
    double x = 15;
    // The image keeps its own size and sits 15 points in; the text starts 15 points after it. A
    // 40-wide image puts the text at x 70.
    if (m_imageView && !m_imageView->image().isNull()) {
        const Size s = m_imageView->image().size();
        m_imageView->setFrame({15, (h - s.height) / 2, s.width, s.height});
        x = 15 + s.width + 15;
    }
    // Subtitle stacks the labels around the middle: with h 44, the title is at y 2 with height 22
    // and the detail is at y 24 with height 16.
    if (m_style == TableViewCellStyle::Subtitle && m_detailLabel) {
        if (m_textLabel)
            m_textLabel->setFrame({x, h / 2 - 20, w - x - 15, 22});
        m_detailLabel->setFrame({x, h / 2 + 2, w - x - 15, 16});
    } else if (m_detailLabel) {
        if (m_textLabel)
            m_textLabel->setFrame({x, 0, (w - x) / 2, h});
        m_detailLabel->setFrame({x + (w - x) / 2, 0, (w - x) / 2 - 15, h});
    } else if (m_textLabel) {
        m_textLabel->setFrame({x, 0, w - x - 15, h});
    }
}

void TableViewCell::draw(QPainter& painter, const Rect&)
{
    // Same condition as applyBackground, applied only when there is no selected background view.
    if ((m_selected || m_highlighted) && !m_selectedBackground && m_selectionStyle != TableViewCellSelectionStyle::None
        && !(m_editing && m_multiSelect))
        painter.fillRect(QRectF(0, 0, width(), height()), QColor(217, 217, 217));
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark is hidden when there is an accessory view, while editing, or while the delete
    // button shows. Checkmark draws a blue tick; every other type draws a gray chevron 20 points
    // from the right edge.
    if (m_accessory != TableViewCellAccessoryType::None && !m_accessoryView && !m_editing && !m_confirming) {
        QPen pen(m_accessory == TableViewCellAccessoryType::Checkmark ? QColor(0, 122, 255) : QColor(199, 199, 204), 2);
        painter.setPen(pen);
        const double cx = width() - 20, cy = height() / 2;
        if (m_accessory == TableViewCellAccessoryType::Checkmark)
            painter.drawPolyline(QPolygonF({QPointF(cx - 8, cy), QPointF(cx - 3, cy + 5), QPointF(cx + 6, cy - 6)}));
        else
            painter.drawPolyline(QPolygonF({QPointF(cx - 4, cy - 6), QPointF(cx + 2, cy), QPointF(cx - 4, cy + 6)}));
    }
    const Rect control = editingControlRect();
    if (!control.isEmpty()) {
        // A 22-point circle centred in the editing strip.
        const QRectF circle(control.midX() - 11, control.midY() - 11, 22, 22);
        // Multiple selection wins over the editing style. Without it, only Delete draws a red
        // circle with a white bar, and Insert draws nothing.
        if (m_multiSelect) {
            painter.setPen(QPen(m_selected ? QColor(0, 122, 255) : QColor(199, 199, 204), 1));
            painter.setBrush(m_selected ? QColor(0, 122, 255) : QColor(Qt::transparent));
            painter.drawEllipse(circle);
            if (m_selected) {
                painter.setPen(QPen(Qt::white, 2));
                painter.drawPolyline(QPolygonF({QPointF(circle.center().x() - 5, circle.center().y()),
                                                QPointF(circle.center().x() - 1, circle.center().y() + 4),
                                                QPointF(circle.center().x() + 5, circle.center().y() - 4)}));
            }
        } else if (m_editingStyle == TableViewCellEditingStyle::Delete) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 59, 48));
            painter.drawEllipse(circle);
            painter.fillRect(QRectF(circle.center().x() - 6, circle.center().y() - 1, 12, 2), Qt::white);
        }
    }
    if (m_confirming) {
        const Rect r = deleteConfirmationRect();
        painter.fillRect(r.toQt(), QColor(255, 59, 48));
        painter.setPen(Qt::white);
        painter.setFont(Font::systemFont(17));
        painter.drawText(r.toQt(), Qt::AlignCenter, m_deleteTitle);
    }
    if (m_separator) {
        // On the widget's last row of pixels rather than at the frame's height: a row whose
        // frame ends a fraction of a point past its rounded widget would have its line cut off,
        // so that among rows of uneven heights only some showed one.
        const double y = bounds().y() + QWidget::height() - 0.25;
        painter.setPen(QPen(QColor(200, 199, 204), 0.5));
        // The line runs from the left inset to the width less the right inset; by default it
        // starts 15 points in.
        painter.drawLine(QPointF(m_separatorInset.left, y), QPointF(width() - m_separatorInset.right, y));
    }
}

} // namespace ui
