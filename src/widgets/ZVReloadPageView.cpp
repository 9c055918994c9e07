/*
 * Sets up the failure page once, with its picture, the try-again line and a tap that runs the
 * stored retry. Each later failure only swaps the reason text and lays the page into a host again.
 */
#include "ZVReloadPageView.h"

#include "GestureRecognizer.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"

#include <algorithm>

namespace {
// Short hosts still give the picture and both lines their room.
constexpr double kLeastHeight = 200;
} // namespace

ZVReloadPageView::ZVReloadPageView(std::function<void()> retry) : m_retry(std::move(retry))
{
    setPageType(0);
    imageView()->setImage(ui::Image::named(QStringLiteral("zarvo_class_dy_gray")));
    detailLabel()->setText(tryAgainText());
    addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) {
        if (m_retry)
            m_retry();
    }));
}

void ZVReloadPageView::showIn(ui::View* host, const QString& reason, double top, ui::View* cover)
{
    titleLabel()->setText(reason);
    // The height is whatever is left below top, but never less than kLeastHeight. For a 600-high
    // host with top 500 the page is 200 high and runs past the host's bottom.
    setFrame({0, top, host->width(), std::max(host->height() - top, kLeastHeight)});
    setHidden(false);
    // A cover can anchor the page only if it is a direct subview of host; otherwise the page goes
    // above all of the host's subviews.
    if (cover && cover->superview() == host)
        host->insertSubviewBelow(this, cover);
    else
        host->addSubview(this);
}

void ZVReloadPageView::dismiss()
{
    removeFromSuperview();
}
