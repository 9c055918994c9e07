#pragma once
#include "Geometry.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

namespace ui {

// A picture with its size in points. Named images come from the provider the program
// installs at start-up; files and generated images are wrapped the same way.
class Image {
public:
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    // Gives the bitmap of a name, drawn at namedScale pixels per point, or a null QImage for
    // a name it does not know. Called at most once per name asked for; it may run on any thread.
    using Provider = std::function<QImage(const QString& name)>;
    static constexpr double namedScale = 2.0;
    // Replaces where named images come from. Images handed out before keep their bitmaps;
    // later lookups ask the new provider.
    static void setProvider(Provider provider);
    static Provider provider();

    Image() = default;
    // scale: pixels per point of the bitmap.
    explicit Image(QImage image, double scale = 1.0) : m_image(std::move(image)), m_scale(scale) {}

    // The image of that name, or a neutral placeholder when the provider has none.
    // "success", "success.png" and "success@2x.png" name the same image. hasNamed() tells an
    // image from the placeholder. Each name gives the same bitmap every time (equal images).
    static Image named(const QString& name);
    static bool hasNamed(const QString& name);
    static Image fromFile(const QString& path);
    static Image fromData(const QByteArray& data);
    static Image filled(const QColor& color, Size size = {1, 1});

    bool isNull() const { return m_image.isNull(); }
    Size size() const
    {
        return m_image.isNull() ? Size{} : Size{m_image.width() / m_scale, m_image.height() / m_scale};
    }
    double scale() const { return m_scale; }
    const QImage& qimage() const { return m_image; }
    QString name() const { return m_name; }
    RenderingMode renderingMode() const { return m_mode; }
    Image withRenderingMode(RenderingMode mode) const
    {
        Image copy = *this;
        copy.m_mode = mode;
        return copy;
    }
    // The image's shape filled with one colour (how template images take a tint).
    Image tinted(const QColor& color) const;
    // JPEG or PNG bytes of the bitmap.
    QByteArray jpegData(double quality) const;
    QByteArray pngData() const;

    bool operator==(const Image& o) const { return m_image.cacheKey() == o.m_image.cacheKey() && m_mode == o.m_mode; }

private:
    QImage m_image;
    double m_scale = 1.0;
    QString m_name;
    RenderingMode m_mode = RenderingMode::Automatic;
};

} // namespace ui
