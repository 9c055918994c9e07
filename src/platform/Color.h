#pragma once
#include <QColor>
#include <QString>

namespace ui {

// Colours given as hex texts: "#RRGGBB", "RRGGBB", "#RGB" or "#AARRGGBB". Unreadable text
// gives opaque black, as a phone's colour parser does.
QColor colorFromHex(const QString& hex, double alpha = 1.0);
QColor colorFromRGB(int r, int g, int b, double alpha = 1.0);

namespace colors {
inline QColor clear() { return QColor(0, 0, 0, 0); }
inline QColor white() { return QColor(255, 255, 255); }
inline QColor black() { return QColor(0, 0, 0); }
inline QColor red() { return QColor(255, 0, 0); }
inline QColor gray() { return QColor(128, 128, 128); }
inline QColor lightGray() { return QColor(170, 170, 170); }
inline QColor darkGray() { return QColor(85, 85, 85); }
inline QColor orange() { return QColor(255, 128, 0); }
inline QColor yellow() { return QColor(255, 255, 0); }
inline QColor green() { return QColor(0, 255, 0); }
// The platform's default tint (links, system buttons).
inline QColor systemBlue() { return QColor(0, 122, 255); }
} // namespace colors

} // namespace ui
