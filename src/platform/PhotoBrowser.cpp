/*
 * Builds the full-screen browser: one PhotoBrowserPage per photo, laid side by side in a paging
 * scroll view, with a position label at the top. Swipes, setCurrentPhotoIndex and viewDidLoad all
 * route the current index through pageChanged. pageChanged resets the zoom of the page left
 * behind, rewrites the label, and fires didShowPhotoAtIndex only on a real change.
 * viewDidLayoutSubviews places page i at x = i * width and restores the scroll offset from
 * m_index.
 */
#include "PhotoBrowser.h"

#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "PhotoBrowserPage.h"
#include "ScrollView.h"

#include <cmath>

namespace ui {

// The start index is clamped to the list, e.g. 7 with 5 photos becomes 4; an empty list gives 0.
PhotoBrowser::PhotoBrowser(const QList<PhotoBrowserPhoto>& photos, int index)
    : m_photos(photos), m_index(photos.isEmpty() ? 0 : qBound(0, index, int(photos.size()) - 1))
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void PhotoBrowser::viewDidLoad()
{
    view()->setBackgroundColor(colors::black());
    m_paging = new ScrollView;
    m_paging->setPagingEnabled(true);
    m_paging->setShowsHorizontalScrollIndicator(false);
    m_paging->setDelegate(this);
    view()->addSubview(m_paging);
    for (const PhotoBrowserPhoto& photo : m_photos) {
        auto* page = new PhotoBrowserPage(photo);
        // Any page's single tap closes the browser; the page waits first so that a double tap
        // zooms instead.
        page->onSingleTap = [this] { dismissViewControllerAnimated(true); };
        m_paging->addSubview(page);
        m_pages.append(page);
    }
    m_indexLabel = new Label;
    m_indexLabel->setFont(Font::systemFont(17));
    m_indexLabel->setTextColor(colors::white());
    m_indexLabel->setTextAlignment(TextAlignment::Center);
    view()->addSubview(m_indexLabel);
    // Here index equals m_index, so only the label is set: no zoom reset and no callback.
    pageChanged(m_index);
}

void PhotoBrowser::viewDidLayoutSubviews()
{
    const Rect b = view()->bounds();
    m_paging->setFrame({0, 0, b.width(), b.height()});
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setFrame({i * b.width(), 0, b.width(), b.height()});
    m_paging->setContentSize({b.width() * m_pages.size(), b.height()});
    // The offset is rebuilt from m_index on every layout, so a resize keeps the same photo in
    // view; index 2 at width 375 gives x 750.
    m_paging->setContentOffset({m_index * b.width(), 0});
    m_indexLabel->setFrame({0, 20, b.width(), 44});
}

void PhotoBrowser::setCurrentPhotoIndex(int index, bool animated)
{
    if (m_photos.isEmpty())
        return;
    index = qBound(0, index, count() - 1);
    // Before the view loads there is no paging view; only the index moves, and layout scrolls
    // there later.
    if (isViewLoaded())
        m_paging->setContentOffset({index * m_paging->frame().width(), 0}, animated);
    pageChanged(index);
}

void PhotoBrowser::scrollViewDidScroll(ScrollView* scrollView)
{
    const double w = scrollView->frame().width();
    if (w > 0 && !m_photos.isEmpty())
        pageChanged(qBound(0, int(std::lround(scrollView->contentOffset().x / w)), count() - 1));
}

void PhotoBrowser::scrollViewDidEndDecelerating(ScrollView* scrollView) { scrollViewDidScroll(scrollView); }

void PhotoBrowser::pageChanged(int index)
{
    const bool changed = index != m_index;
    // m_pages.value gives null for an index with no page, so nothing is reset before the pages
    // exist.
    if (changed && m_pages.value(m_index))
        m_pages[m_index]->setZoomScale(1);  // a page left behind is shown whole when it comes back
    m_index = index;
    if (m_indexLabel)
        m_indexLabel->setText(m_photos.isEmpty() ? QString() : QStringLiteral("%1/%2").arg(index + 1).arg(count()));
    if (changed && didShowPhotoAtIndex)
        didShowPhotoAtIndex(index);
}

} // namespace ui
