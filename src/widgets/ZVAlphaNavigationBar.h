#pragma once
#include "View.h"

#include <QString>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZVAlphaNavigationBar;

class ZVAlphaNavigationBarDelegate {
public:
    virtual ~ZVAlphaNavigationBarDelegate() = default;
    virtual void navigationBarBack(ZVAlphaNavigationBar* bar) = 0;
};

// The top bar that full-screen pages draw themselves: a back button and a centred white
// title over the app's solid orange (type 0) or over nothing (type 1).
class ZVAlphaNavigationBar : public ui::View {
    Q_OBJECT
public:
    explicit ZVAlphaNavigationBar(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ZVAlphaNavigationBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAlphaNavigationBarDelegate* delegate) { m_delegate = delegate; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    unsigned barType() const { return m_barType; }
    // Restyles the bar at once; any type but 1 is the solid bar.
    void setBarType(unsigned barType);
    ui::Button* backButton() const { return m_backButton; }
    ui::Label* titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    void back();

    ZVAlphaNavigationBarDelegate* m_delegate = nullptr;
    QString m_text;
    unsigned m_barType = 0;
    ui::Button* m_backButton = nullptr;
    ui::Label* m_titleLabel = nullptr;
};
