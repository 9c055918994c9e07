#pragma once
#include "Image.h"
#include "View.h"

#include <QList>

namespace ui {

// Shows an image in its content mode. Like the phone's, it takes no touches unless user
// interaction is switched on. A list of animation images cycles over the animation duration.
class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(const Rect& frame = {}, QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);
    ~ImageView() override;

    Image image() const { return m_image; }
    void setImage(const Image& image);
    void setImageNamed(const QString& name) { setImage(Image::named(name)); }
    Image highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);

    QList<Image> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<Image>& images);
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int n) { m_repeatCount = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // The image shown now (the current animation frame while animating).
    Image displayedImage() const;

    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) override;
    // Draws an image into rect the way a content mode places it.
    static void drawImage(QPainter& painter, const Image& image, const Rect& rect, ContentMode mode,
                          const QColor& tint = {});

private:
    void scheduleFrame();
    Image m_image;
    Image m_highlightedImage;
    QList<Image> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_cycles = 0;
    quint64 m_frameTask = 0;
    bool m_animating = false;
    bool m_highlighted = false;
};

} // namespace ui
