/*
 * Lays a touch-eating view over the front window and keeps the progress overlay centred in it,
 * making the overlay on first request and re-centring it on each layout.
 */
#include "XFUploadCoverView.h"

#include "Window.h"

XFUploadCoverView::XFUploadCoverView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent) {}

void XFUploadCoverView::showInFrontWindow()
{
    const QList<ui::Window*> windows = ui::Window::windows();
    if (windows.isEmpty())
        return;
    // The last window in the list is taken as the front one; nothing is shown when there are none.
    ui::Window* front = windows.last();
    setFrame(front->bounds());
    front->addSubview(this);
    front->bringSubviewToFront(this);
    layoutIfNeeded();
}

XFUploadProgressView* XFUploadCoverView::progressView()
{
    if (!m_progressView) {
        m_progressView = new XFUploadProgressView(XFUploadProgressView::centredIn(bounds()));
        addSubview(m_progressView);
    }
    return m_progressView;
}

void XFUploadCoverView::layoutSubviews()
{
    if (m_progressView)
        m_progressView->setFrame(XFUploadProgressView::centredIn(bounds()));
}

// Every touch ends here: nothing beneath the cover reacts while the upload runs.
bool XFUploadCoverView::touchesBegan(ui::Point) { return true; }
