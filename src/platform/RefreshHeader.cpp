/*
 * Pull-down header that feeds offsets and pan events to RefreshHeaderLogic and redraws only when
 * the state moved. Starting a refresh reserves the header's height as the top control inset, pulls
 * the list down to show the spinner, then runs the deferred callback. Ending removes the inset,
 * scrolls the list back if it still sits above its top, and records the finish time for the second
 * label. A request made while the list is not visible waits in WillRefresh until
 * scrollViewDidShow.
 */
#include "RefreshHeader.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ScrollView.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {
constexpr double kArrowSide = 20;

// A grey arrow (shaft and head) pointing down or up, drawn at twice the points for sharp edges.
Image arrowImage(bool up)
{
    // Drawn once into a 40x40 image scaled by 2, so the path coordinates are in 20-point space.
    // The up arrow is the same image flipped vertically.
    static const QImage down = [] {
        QImage image(int(kArrowSide * 2), int(kArrowSide * 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        const QColor grey(150, 150, 150);
        p.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 2), QPointF(10, 14));
        QPainterPath head;
        head.moveTo(4, 11);
        head.lineTo(10, 18);
        head.lineTo(16, 11);
        p.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(head);
        return image;
    }();
    static const QImage upward = down.mirrored(false, true);
    return Image(up ? upward : down, 2.0);
}
} // namespace

RefreshHeader::RefreshHeader(Block block)
    : RefreshComponent(kHeight)
{
    setRefreshingBlock(std::move(block));
    m_timeLabel = new Label(Rect{});
    m_timeLabel->setFont(Font::boldSystemFont(12));
    m_timeLabel->setTextColor(QColor(90, 90, 90));
    m_timeLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_timeLabel);
    m_arrow = new ImageView(Rect{});
    addSubview(m_arrow);
    stateChanged();
}

QString RefreshHeader::textForState(RefreshState state) const
{
    switch (state) {
    case RefreshState::Pulling: return QStringLiteral("松开立即刷新");
    case RefreshState::Refreshing:
    case RefreshState::WillRefresh: return QStringLiteral("正在刷新数据中...");
    default: return QStringLiteral("下拉可以刷新");
    }
}

void RefreshHeader::stateChanged()
{
    RefreshComponent::stateChanged();
    const RefreshState s = state();
    // The arrow hides while refreshing or waiting to refresh. It points up only in Pulling, when
    // letting go would refresh.
    m_arrow->setHidden(s == RefreshState::Refreshing || s == RefreshState::WillRefresh);
    m_arrow->setImage(arrowImage(s == RefreshState::Pulling));
    // An invalid time means no refresh has finished yet. A time from today shows hours and minutes
    // only, and older ones add month and day.
    if (!m_lastUpdated.isValid()) {
        m_timeLabel->setText(QStringLiteral("最后更新：无记录"));
    } else {
        const bool today = m_lastUpdated.date() == QDate::currentDate();
        m_timeLabel->setText(QStringLiteral("最后更新：") + (today ? QStringLiteral("今天 ") + m_lastUpdated.toString(QStringLiteral("HH:mm"))
                                                                 : m_lastUpdated.toString(QStringLiteral("MM-dd HH:mm"))));
    }
}

void RefreshHeader::layoutSubviews()
{
    RefreshComponent::layoutSubviews();
    const bool timeShown = !m_timeLabel->isHidden();
    // With the time label shown, the two labels split the 44 points into halves of 22. With it
    // hidden, the state label takes the full height.
    stateLabel()->setFrame({0, 0, width(), timeShown ? height() / 2 : height()});
    m_timeLabel->setFrame({0, height() / 2, width(), height() / 2});
    // Where the spinner goes: beside the texts, or alone in the middle.
    m_arrow->setFrame(spinnerFrame());
}

void RefreshHeader::scrollViewContentOffsetDidChange()
{
    ScrollView* sv = scrollView();
    if (!sv || isHidden())
        return;
    const RefreshState before = m_logic.state();
    // The resting offset is minus the list's own top inset, so the pull is measured from the
    // list's top without the header's added inset.
    m_logic.scrolled(sv->contentOffset().y, -sv->ownContentInset().top, sv->isDragging());
    if (m_logic.state() != before)
        stateChanged();
}

void RefreshHeader::scrollViewPanEnded()
{
    if (isHidden())
        return;
    if (m_logic.released())
        startRefreshing();
}

void RefreshHeader::scrollViewDidShow()
{
    if (m_logic.shown())
        startRefreshing();
}

void RefreshHeader::beginRefreshing()
{
    ScrollView* sv = scrollView();
    const bool onScreen = sv && sv->isVisible();
    const RefreshState before = m_logic.state();
    // begin is true only on screen and when not already refreshing. Off screen the state may still
    // change to WillRefresh, which needs a redraw without a callback.
    if (m_logic.begin(onScreen))
        startRefreshing();
    else if (m_logic.state() != before)
        stateChanged();
}

void RefreshHeader::startRefreshing()
{
    stateChanged();
    if (ScrollView* sv = scrollView()) {
        sv->setControlInsets(kHeight, sv->adjustedContentInset().bottom - sv->ownContentInset().bottom);
        // Example: an own top inset of 0 gives a resting offset of -44, so a list at offset 0 is
        // animated to -44 and the strip shows.
        const double resting = -sv->ownContentInset().top - kHeight;
        // A programmatic refresh pulls the list down to show the spinner; a pull keeps it there.
        if (!sv->isDragging() && sv->contentOffset().y > resting)
            sv->setContentOffset({sv->contentOffset().x, resting}, true);
    }
    executeRefreshingCallback();
}

void RefreshHeader::endRefreshing()
{
    if (m_logic.state() == RefreshState::Idle)
        return;
    // Only a refresh that actually ran updates the last-updated time, not one still waiting in
    // WillRefresh.
    const bool was = m_logic.state() == RefreshState::Refreshing;
    m_logic.end();
    if (was)
        m_lastUpdated = QDateTime::currentDateTime();
    stateChanged();
    if (ScrollView* sv = scrollView()) {
        sv->setControlInsets(0, sv->adjustedContentInset().bottom - sv->ownContentInset().bottom);
        const double top = -sv->ownContentInset().top;
        // Scrolls back only when the header still shows above the list's top and no finger holds
        // the list.
        if (!sv->isDragging() && sv->contentOffset().y < top)
            sv->setContentOffset({sv->contentOffset().x, top}, true);
    }
}

} // namespace ui
