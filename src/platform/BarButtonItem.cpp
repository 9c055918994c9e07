/*
 * Implements the bar item. Each setter stores its value and emits changed() for whatever shows the
 * item, and trigger() runs the action only when the item is enabled and the action is set.
 * lastReleased() hands the item to the ReleasePool with a test that its retain count is zero.
 */
#include "BarButtonItem.h"

#include "ReleasePool.h"
#include "View.h"

namespace ui {

BarButtonItem::BarButtonItem(const QString& title, Style style, Action action)
    : m_title(title), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const Image& image, Style style, Action action)
    : m_image(image), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(View* customView) : m_customView(customView) {}

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::lastReleased()
{
    ReleasePool::shared().add(this, [this] { return retainCount() == 0; });
}

void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void BarButtonItem::setImage(const Image& image)
{
    m_image = image;
    emit changed();
}

void BarButtonItem::setTintColor(const QColor& c)
{
    m_tint = c;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::setTitleFont(const QFont& font)
{
    m_font = font;
    m_hasFont = true;
    emit changed();
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action) {
        // Retaining the item and copying the action keep both alive if the action releases the
        // item or replaces its action while it runs.
        Strong<BarButtonItem> keep(this);
        const Action a = m_action;
        a();
    }
}

} // namespace ui
