#pragma once
#include "Control.h"
#include "AttributedString.h"
#include "Image.h"

#include <QMap>

namespace ui {

class Label;
class ImageView;

// A button with title, title colour, image and background image per state; a state without
// its own value uses the normal one. Image and title sit side by side, centred, within the
// content insets; the background image fills the bounds. A system button takes the tint
// colour for its title and dims while pressed.
class Button : public Control {
    Q_OBJECT
public:
    enum class Type { Custom, System };
    explicit Button(Type type = Type::Custom, QWidget* parent = nullptr);
    explicit Button(const Rect& frame, Type type = Type::Custom, QWidget* parent = nullptr);
    static Button* buttonWithType(Type type) { return new Button(type); }

    Type buttonType() const { return m_type; }
    void setTitle(const QString& title, ControlStates state = ControlState::Normal);
    QString titleForState(ControlStates state) const;
    void setTitleColor(const QColor& color, ControlStates state = ControlState::Normal);
    QColor titleColorForState(ControlStates state) const;
    void setTitleShadowColor(const QColor& color, ControlStates state = ControlState::Normal);
    void setImage(const Image& image, ControlStates state = ControlState::Normal);
    Image imageForState(ControlStates state) const;
    void setBackgroundImage(const Image& image, ControlStates state = ControlState::Normal);
    Image backgroundImageForState(ControlStates state) const;
    void setAttributedTitle(const AttributedString& title, ControlStates state = ControlState::Normal);

    QString currentTitle() const { return titleForState(state()); }
    QColor currentTitleColor() const { return titleColorForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label and image view that show title and image; their font and the like may be set.
    Label* titleLabel();
    ImageView* imageView();

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& e) { m_contentInsets = e; setNeedsLayout(); }
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& e) { m_titleInsets = e; setNeedsLayout(); }
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& e) { m_imageInsets = e; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return m_adjustHighlighted; }
    void setAdjustsImageWhenHighlighted(bool on) { m_adjustHighlighted = on; }
    bool adjustsImageWhenDisabled() const { return m_adjustDisabled; }
    void setAdjustsImageWhenDisabled(bool on) { m_adjustDisabled = on; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) override;

protected:
    void stateChanged() override;
    // A system button's default title colour is its tint.
    void tintColorDidChange() override { refresh(); }
    void didMoveToSuperview() override { refresh(); }

private:
    template <class T>
    static T lookup(const QMap<ControlStates, T>& map, ControlStates state, const T& fallback);
    void refresh();
    Size titleSize() const;

    Type m_type;
    QMap<ControlStates, QString> m_titles;
    QMap<ControlStates, QColor> m_titleColors;
    QMap<ControlStates, QColor> m_shadowColors;
    QMap<ControlStates, Image> m_images;
    QMap<ControlStates, Image> m_backgrounds;
    QMap<ControlStates, AttributedString> m_attributed;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_adjustHighlighted = true;
    bool m_adjustDisabled = true;
};

} // namespace ui
