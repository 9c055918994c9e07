/*
 * Makes, at construction, a movie player page set to the sample video and sized to fill the view.
 * url() and text() are only stored values.
 */
#include "ZVVideView.h"

#include "ZVConfig.h"
#include "ZVMoviePlayerViewController.h"

ZVVideView::ZVVideView(const ui::Rect& frame)
    : ui::View(frame)
{
    m_player = new ZVMoviePlayerViewController();
    m_player->setUrl(sampleVideoURL());
    ui::View* page = m_player->view();
    page->setFrame(bounds());
    addSubview(page);
}

ZVVideView::~ZVVideView() = default;

QString ZVVideView::sampleVideoURL() { return ZVConfig::fileURL() + QStringLiteral("/files/video/improve_sample.mp4"); }
