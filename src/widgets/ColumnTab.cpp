/*
 * Builds a row of equal-width title buttons from the data source and slides an underline image
 * view under the selected one. reloadData asks the data source for the count and titles, rebuilds
 * the buttons, and stores each underline rectangle in m_sizes at the same index as its button.
 * selectTabAtIndex moves the underline to that rectangle, marks the one selected button and tells
 * the delegate. layoutSubviews builds the tabs only while the stored count is zero.
 */
#include "ColumnTab.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NSStringZV.h"
#include "ZVCommonFunctions.h"

ColumnTab::ColumnTab(const ui::Rect& frame, double moveHeight, QWidget* parent)
    : ui::ImageView(frame, parent), m_font(ui::Font::systemFont(20)), m_moveHeight(moveHeight)
{
    setUserInteractionEnabled(true);
    m_mover = new ui::ImageView();
    m_mover->setClipsToBounds(true);
    m_mover->setCornerRadius(0);
    addSubview(m_mover);
}

void ColumnTab::setFont(const QFont& font)
{
    m_font = font;
    for (ui::Button* button : std::as_const(m_buttons))
        button->titleLabel()->setFont(font);
}

// The selected title takes the look of the underline image; a colour can carry no pattern
// here, so it takes the colour at the image's middle.
QColor ColumnTab::selectedTitleColor() const
{
    // image() hands back a copy: the QImage must be kept, not a reference into the temporary.
    const QImage img = m_mover->image().qimage();
    if (img.isNull())
        return ZVColorFromHexString(QStringLiteral("#666666"));
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

void ColumnTab::clearTabs()
{
    for (ui::Button* button : std::as_const(m_buttons))
        button->removeFromSuperview();
    m_buttons.clear();
    m_sizes.clear();
}

void ColumnTab::reloadData()
{
    if (!m_dataSource)
        return;
    const qint64 n = m_dataSource->numberOfTabsInColumnTab(this);
    // The count is stored before anything is built: a count of zero leaves layoutSubviews trying
    // again on every pass.
    m_itemNumber = n;
    clearTabs();
    if (n <= 0)
        return;
    const double w = bounds().width();
    const double h = bounds().height();
    // For example, 320 wide with 4 tabs gives 80 per tab, placed at x 0, 80, 160 and 240.
    const double tabWidth = w / double(n);
    const QColor normal = ZVColorFromHexString(QStringLiteral("#666666"));
    // Read once per reload, so a new mover image only recolours the titles at the next reloadData.
    const QColor selected = selectedTitleColor();
    double x = 0;
    for (qint64 i = 0; i < n; ++i) {
        const QString title = m_dataSource->titleForTabAtIndex(this, i);
        auto* button = new ui::Button(ui::Button::Type::Custom);
        button->titleLabel()->setFont(m_font);
        button->setTitleColor(normal, ui::ControlState::Normal);
        button->setTitleColor(selected, ui::ControlState::Selected);
        button->setFrame({x, 0, tabWidth, h});
        button->setTitle(title, ui::ControlState::Normal);
        addSubview(button);
        m_buttons.append(button);
        button->addTarget(
            [this, button] {
                // The position is looked up at tap time; a button dropped by clearTabs is not in
                // the list, gives -1 and is ignored.
                const qint64 index = m_buttons.indexOf(button);
                if (index >= 0)
                    selectTabAtIndex(index);
            },
            ui::ControlEvent::TouchUpInside, this);
        const double t = NSStringZV::sizeWIthFontHeight(title, m_font, h).width();
        const double cx = button->frame().midX();
        // The underline spans the title's measured width plus 8 on each side, centred on the
        // button, with moveHeight at the bottom edge: midX 120, title 40 wide, h 44 and moveHeight
        // 2 give {92, 42, 56, 2}.
        m_sizes.append({cx - t / 2 - 8, h - m_moveHeight, t + 16, m_moveHeight});
        x += tabWidth;
    }
    // The underline lies above the new buttons.
    bringSubviewToFront(m_mover);
}

void ColumnTab::selectTabAtIndex(qint64 index)
{
    // An index outside the built tabs changes nothing and does not call the delegate.
    if (index < 0 || index >= m_buttons.size())
        return;
    m_selectedIndex = index;
    const ui::Rect target = m_sizes.at(index);
    // Removing and re-adding the mover puts it back as the last subview, above the buttons.
    ui::View::animate(0.1, [this, target] {
        m_mover->removeFromSuperview();
        m_mover->setFrame(target);
        addSubview(m_mover);
    });
    for (ui::Button* button : std::as_const(m_buttons))
        button->setSelected(false);
    m_buttons.at(index)->setSelected(true);
    // Called on every selection, including one of the tab that is already selected.
    if (m_delegate)
        m_delegate->didSelectedTabAtIndex(this, m_selectedIndex);
}

void ColumnTab::layoutSubviews()
{
    ui::ImageView::layoutSubviews();
    // Once a non-zero count is stored, later data changes need an explicit reloadData.
    if (m_itemNumber != 0)
        return;
    reloadData();
    if (!m_buttons.isEmpty())
        selectTabAtIndex(0);
}
