/*
 * Declares a reference-counted navigation bar item made from a title, an image or a custom view.
 * The setters that change what is shown emit changed(), and trigger() runs the action as a tap
 * would.
 */
#pragma once
#include "Image.h"
#include "RefCounted.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <functional>

namespace ui {

class View;

// An item of the navigation bar: a title, an image or a custom view, with an action.
class BarButtonItem : public QObject, public RefCounted {
    Q_OBJECT
public:
    enum class Style { Plain, Bordered, Done };
    using Action = std::function<void()>;

    BarButtonItem(const QString& title, Style style, Action action);
    BarButtonItem(const Image& image, Style style, Action action);
    // Leaves the style Plain and the action empty, so trigger() does nothing until setAction().
    explicit BarButtonItem(View* customView);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    Image image() const { return m_image; }
    void setImage(const Image& image);
    View* customView() const { return m_customView; }
    Style style() const { return m_style; }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Unlike the other setters, emits no changed().
    void setAction(Action action) { m_action = std::move(action); }
    void setTitleFont(const QFont& font);
    QFont titleFont() const { return m_font; }
    bool hasTitleFont() const { return m_hasFont; }
    // Runs the action as a tap on the item does.
    void trigger();

signals:
    void changed();

private:
    void lastReleased() override;
    QString m_title;
    Image m_image;
    Strong<View> m_customView;
    Style m_style = Style::Plain;
    QColor m_tint;
    QFont m_font;
    // Tells a font set by setTitleFont() apart from the default QFont in m_font.
    bool m_hasFont = false;
    // Items start enabled; trigger() does nothing while this is false.
    bool m_enabled = true;
    Action m_action;
};

} // namespace ui
