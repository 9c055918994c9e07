#pragma once
#include "View.h"

// Frame accessors by coordinate and a one-call border, for placing and styling any view.
// The receiver is the first argument. Getters read the frame as it is now; each setter
// replaces the whole frame (or centre) in one assignment.
class UIViewZV {
public:
    static double x(const ui::View* v) { return v->frame().x(); }
    static void setX(ui::View* v, double x) { const auto f = v->frame(); v->setFrame({x, f.y(), f.width(), f.height()}); }
    static double y(const ui::View* v) { return v->frame().y(); }
    static void setY(ui::View* v, double y) { const auto f = v->frame(); v->setFrame({f.x(), y, f.width(), f.height()}); }
    static double width(const ui::View* v) { return v->frame().width(); }
    static void setWidth(ui::View* v, double w) { const auto f = v->frame(); v->setFrame({f.x(), f.y(), w, f.height()}); }
    static double height(const ui::View* v) { return v->frame().height(); }
    static void setHeight(ui::View* v, double h) { const auto f = v->frame(); v->setFrame({f.x(), f.y(), f.width(), h}); }
    static ui::Size size(const ui::View* v) { return v->frame().size; }
    static void setSize(ui::View* v, ui::Size s) { v->setFrame({v->frame().origin, s}); }
    static ui::Point origin(const ui::View* v) { return v->frame().origin; }
    static void setOrigin(ui::View* v, ui::Point p) { v->setFrame({p, v->frame().size}); }
    static double centerX(const ui::View* v) { return v->center().x; }
    static void setCenterX(ui::View* v, double cx) { v->setCenter({cx, v->center().y}); }
    static double centerY(const ui::View* v) { return v->center().y; }
    static void setCenterY(ui::View* v, double cy) { v->setCenter({v->center().x, cy}); }

    // Border width, border colour and corner radius, in that order; the content is clipped
    // to the (rounded) bounds.
    static void addborderWidth(ui::View* v, double width, const QColor& borderColor, double radius)
    {
        v->setBorderWidth(width);
        v->setBorderColor(borderColor);
        v->setCornerRadius(radius);
        v->setClipsToBounds(true);
    }
};
