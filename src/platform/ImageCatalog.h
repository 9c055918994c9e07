#pragma once
#include <QImage>
#include <QString>

namespace ui {

// The app's own drawings for its named images: simple icons in the app's orange and greys,
// drawn in code at twice the point size. Any name resolves; unknown names get a neutral
// placeholder (has() tells whether the name is one of the app's).
class ImageCatalog {
public:
    static constexpr double scale = 2.0;
    static QImage image(const QString& name);
    static bool has(const QString& name);
    // Every name the app draws, for tests and for a contact sheet.
    static QStringList names();
};

} // namespace ui
