/*
 * Stores what a screen shows in the navigation bar and emits changed after each edit, so whatever
 * shows the item can redraw it. The left and right lists hold strong references to their items and
 * forward each item's own changed signal as this item's changed. Setting a single item goes
 * through the list setter.
 */
#include "NavigationItem.h"

#include "View.h"

namespace ui {

NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitle(const QString& title)
{
    // Only the title skips the signal when the value is the same; every other setter emits on each
    // call.
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(View* view)
{
    m_titleView = view;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    // A null item clears that side, because the list given is then empty.
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::leftBarButtonItems() const
{
    QList<BarButtonItem*> list;
    // Hands out plain pointers; the strong references stay in the list.
    for (const auto& i : m_left)
        list.append(i.get());
    return list;
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    QList<BarButtonItem*> list;
    for (const auto& i : m_right)
        list.append(i.get());
    return list;
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    // Old items are disconnected first, so an item no longer listed stops raising this item's
    // changed.
    for (const auto& i : m_left)
        disconnect(i.get(), nullptr, this, nullptr);
    m_left.clear();
    for (BarButtonItem* i : items) {
        m_left.append(Strong<BarButtonItem>(i));
        connect(i, &BarButtonItem::changed, this, &NavigationItem::changed);
    }
    emit changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    for (const auto& i : m_right)
        disconnect(i.get(), nullptr, this, nullptr);
    m_right.clear();
    for (BarButtonItem* i : items) {
        m_right.append(Strong<BarButtonItem>(i));
        connect(i, &BarButtonItem::changed, this, &NavigationItem::changed);
    }
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hide)
{
    m_hidesBack = hide;
    emit changed();
}

} // namespace ui
