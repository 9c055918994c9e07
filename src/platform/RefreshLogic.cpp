/*
 * View-free state machines for the header and footer. Callers pass offsets or geometry, and a true
 * result means the callback must run now. The footer also keeps m_armed, which stops a second
 * automatic load at the same end until the list leaves the end, is dragged or is reset.
 */
#include "RefreshLogic.h"

namespace ui {

void RefreshHeaderLogic::scrolled(double offsetY, double restingOffset, bool dragging)
{
    // While refreshing or waiting to refresh, scroll steps change nothing.
    if (m_state != RefreshState::Idle && m_state != RefreshState::Pulling)
        return;
    const double pulled = restingOffset - offsetY;
    // Without a drag, a bounce past the trigger neither arms nor disarms the refresh.
    if (dragging)
        m_state = pulled >= m_trigger ? RefreshState::Pulling : RefreshState::Idle;
}

bool RefreshHeaderLogic::released()
{
    if (m_state != RefreshState::Pulling)
        return false;
    m_state = RefreshState::Refreshing;
    return true;
}

bool RefreshHeaderLogic::begin(bool onScreen)
{
    if (m_state == RefreshState::Refreshing)
        return false;
    if (!onScreen) {
        m_state = RefreshState::WillRefresh;
        return false;
    }
    m_state = RefreshState::Refreshing;
    return true;
}

bool RefreshHeaderLogic::shown()
{
    if (m_state != RefreshState::WillRefresh)
        return false;
    m_state = RefreshState::Refreshing;
    return true;
}

void RefreshHeaderLogic::end()
{
    m_state = RefreshState::Idle;
}

bool RefreshFooterLogic::atEnd(const Geometry& g) const
{
    // Example: viewport 600, content 1000, footer 44 and insets 0 make the list at its end once
    // the offset reaches 443.5. The half point absorbs rounding.
    return g.offsetY + g.viewportHeight >= g.contentHeight + m_height + g.insetBottom - 0.5;
}

bool RefreshFooterLogic::scrolled(const Geometry& g)
{
    if (m_state != RefreshState::Idle)
        return false;
    const bool taller = g.insetTop + g.contentHeight > g.viewportHeight;
    if (!taller)
        return false;
    if (!atEnd(g)) {
        m_armed = true;
        return false;
    }
    if (!m_armed)
        return false;
    return begin();
}

bool RefreshFooterLogic::dragBegan()
{
    m_armed = true;
    return false;
}

bool RefreshFooterLogic::released(const Geometry& g)
{
    if (m_state != RefreshState::Idle)
        return false;
    // Only a short list loads on release, and only when pushed up past its resting offset. A pull
    // downward, or no movement, leaves the footer idle.
    const bool taller = g.insetTop + g.contentHeight > g.viewportHeight;
    if (taller || g.offsetY < -g.insetTop)
        return false;
    // A short list pushed up: the footer is right under the content and already in view.
    return g.offsetY > -g.insetTop && begin();
}

bool RefreshFooterLogic::offersMore(const Geometry& g) const
{
    return m_state == RefreshState::Idle && g.insetTop + g.contentHeight > g.viewportHeight;
}

bool RefreshFooterLogic::begin()
{
    if (m_state != RefreshState::Idle)
        return false;
    m_state = RefreshState::Refreshing;
    // Disarming keeps a list that stays at its end from loading again after end(); scrolling away
    // or a new drag arms it again.
    m_armed = false;
    return true;
}

void RefreshFooterLogic::end()
{
    if (m_state == RefreshState::Refreshing)
        m_state = RefreshState::Idle;
}

void RefreshFooterLogic::endWithNoMoreData()
{
    m_state = RefreshState::NoMoreData;
}

void RefreshFooterLogic::resetNoMoreData()
{
    if (m_state == RefreshState::NoMoreData)
        m_state = RefreshState::Idle;
    m_armed = true;
}

} // namespace ui
