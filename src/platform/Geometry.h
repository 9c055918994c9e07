/*
 * Plain value types for positions, sizes, insets and rectangles in points, with conversions to and
 * from Qt's floating-point types. Rect keeps an origin and a size and derives every edge from
 * them, so maxX is origin.x plus width, and nothing normalizes a negative size. Equality is exact
 * and member-wise, while fuzzyEqual compares rectangles that come out of arithmetic.
 */
#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QMetaType>
#include <cmath>

namespace ui {

// Geometry in points, as doubles. A point is one logical pixel of the phone-sized window.
struct Point {
    double x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    QPointF toQt() const { return {x, y}; }
    static Point fromQt(const QPointF& p) { return {p.x(), p.y()}; }
    friend constexpr bool operator==(const Point&, const Point&) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
    double width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    QSizeF toQt() const { return {width, height}; }
    static Size fromQt(const QSizeF& s) { return {s.width(), s.height()}; }
    // Either side at zero or below makes the size empty, so both 0 by 10 and 5 by -1 are empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.isEmpty(); }
    // The test is half-open: the min edges are inside and the max edges are not. For
    // Rect(0,0,10,10), (0,0) is contained and (10,5) is not. An empty rect contains no point.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& o) const
    {
        // The comparisons are strict, so rects that only share an edge do not intersect, such as
        // (0,0,10,10) and (10,0,10,10).
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    Rect insetBy(double dx, double dy) const
    {
        // Each side moves in by dx or dy, so the size shrinks by twice each. insetBy(2,3) on
        // (0,0,10,10) gives (2,3,6,4). Negative values grow the rect, and values larger than half
        // the size leave a negative size.
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const
    {
        // EdgeInsets are ordered top, left, bottom, right, unlike the x, y, w, h order of the Rect
        // constructor.
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
    }
    QRectF toQt() const { return {origin.x, origin.y, size.width, size.height}; }
    static Rect fromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Equality within a small tolerance, for geometry computed through several steps.
inline bool fuzzyEqual(const Rect& a, const Rect& b, double eps = 1e-6)
{
    // All four components must differ by less than eps. A difference of exactly eps counts as
    // unequal.
    return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps && std::abs(a.width() - b.width()) < eps
        && std::abs(a.height() - b.height()) < eps;
}

} // namespace ui
