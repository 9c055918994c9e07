#pragma once
#include "PhotoBrowserPhoto.h"
#include "Scheduler.h"
#include "ScrollView.h"

#include <functional>

namespace ui {

class ImageView;

// One page of the photo browser: the picture fitted to the page, zoomed by a double tap
// (to kMaxZoom around the tapped point, and back). A single tap, once it is clear that no
// second tap follows, runs onSingleTap.
class PhotoBrowserPage : public ScrollView {
    Q_OBJECT
public:
    explicit PhotoBrowserPage(const PhotoBrowserPhoto& photo, QWidget* parent = nullptr);
    ~PhotoBrowserPage() override;

    ImageView* imageView() const { return m_imageView; }
    double zoomScale() const { return m_zoom; }
    // Zooms so that the point (in the page's own coordinates) stays where it is.
    void setZoomScale(double scale, Point around = {-1, -1});
    std::function<void()> onSingleTap;
    void layoutSubviews() override;

    static constexpr double kMaxZoom = 2.5;
    static constexpr double kDoubleTapInterval = 0.3;

private:
    void tapped(Point at);
    Rect fittedImageRect() const;

    ImageView* m_imageView = nullptr;
    double m_zoom = 1;
    platform::Scheduler::TaskId m_singleTap = 0;
};

} // namespace ui
