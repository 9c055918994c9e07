/*
 * Implements the reusable collection view and its cell. The cell stacks an optional background
 * view, then an optional selected-background view, under a content view that fills it. The
 * selected background shows while the cell is selected or highlighted.
 */
#include "CollectionViewCell.h"

namespace ui {

CollectionReusableView::CollectionReusableView(const Rect& frame, QWidget* parent)
    : View(frame, parent)
{
}

CollectionViewCell::CollectionViewCell(const Rect& frame, QWidget* parent)
    : CollectionReusableView(frame, parent)
{
    // The content view matches the cell's size at construction time; later size changes reach it
    // through layoutSubviews.
    m_contentView = new View(Rect{0, 0, frame.width(), frame.height()});
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(View* view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    // Index 0 puts the background behind the content view.
    if (view)
        insertSubview(view, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(View* view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = view;
    if (view) {
        // This goes above the background but below the content view.
        insertSubview(view, m_backgroundView ? 1 : 0);
        view->setHidden(!(m_selected || m_highlighted));
    }
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
}

void CollectionViewCell::layoutSubviews()
{
    // The bounds are moved to origin zero, so (5, 5, 100, 40) gives (0, 0, 100, 40). All three
    // layers share that frame.
    m_contentView->setFrame(bounds().offsetBy(-bounds().x(), -bounds().y()));
    if (m_backgroundView)
        m_backgroundView->setFrame(m_contentView->frame());
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(m_contentView->frame());
}

} // namespace ui
