/*
 * Puts a veil and a card on the navigation container's view and turns off touches on the title bar
 * and the screen's view; addGrid fills the card, and close undoes all of it. Every view is held
 * through a QPointer, which turns null if the view is destroyed elsewhere. close can therefore run
 * at any time, more than once and from the destructor. addGrid needs a card from show first.
 */
#include "ZVNotMemberPopup.h"

#include "Button.h"
#include "Image.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "Screen.h"
#include "View.h"

ui::View* ZVNotMemberPopup::show(ui::NavigationController* nav, ui::View* blocked, const ui::Rect& cardFrame, double closeSide,
                                 std::function<void()> onClose)
{
    // Closing first gives back the bar and view an earlier card blocked, so they are not left
    // locked under a second card.
    close();
    if (!nav)
        return nullptr;
    const ui::Size screen = ui::Screen::mainScreen().size();
    // Kept so that close can give the bar its touches back.
    m_bar = nav->navigationBar();
    m_bar->setUserInteractionEnabled(false);
    m_blocked = blocked;
    if (blocked)
        blocked->setUserInteractionEnabled(false);

    // Sized to the main screen at the container view's origin, so it also lies over the title bar.
    m_veil = new ui::View(ui::Rect(0, 0, screen.width, screen.height));
    m_veil->setBackgroundColor(QColor(128, 128, 128));
    m_veil->setAlpha(0.5);
    nav->view()->addSubview(m_veil);

    m_card = new ui::View(cardFrame);
    m_card->setBackgroundColor(QColor(255, 255, 255));
    m_card->setCornerRadius(5);
    m_card->setClipsToBounds(true);
    // Added after the veil, so it lies above it.
    nav->view()->addSubview(m_card);

    // Pinned to the card's top right: a card 300 wide with closeSide 40 puts the button at (260,
    // 0, 40, 40).
    m_closeButton = new ui::Button(ui::Rect(cardFrame.width() - closeSide, 0, closeSide, closeSide));
    m_closeButton->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_close")));
    m_closeButton->addTarget(std::move(onClose), ui::ControlEvent::TouchUpInside, m_card);
    m_card->addSubview(m_closeButton);
    return m_card;
}

ui::CollectionView* ZVNotMemberPopup::addGrid(const ui::Rect& frame, const ui::CollectionViewFlowLayout& layout, const QString& cellIdentifier,
                                               ui::CollectionView::CellFactory factory, ui::CollectionViewDataSource* dataSource,
                                               ui::CollectionViewDelegate* delegate)
{
    if (!m_card)
        return nullptr;
    m_grid = new ui::CollectionView(frame, layout);
    m_grid->setBackgroundColor(QColor(255, 255, 255));
    m_grid->registerCell(cellIdentifier, std::move(factory));
    m_grid->setDataSource(dataSource);
    m_grid->setDelegate(delegate);
    // Index 0 keeps the grid under the close button, which stays tappable where they overlap.
    m_card->insertSubview(m_grid, 0);
    return m_grid;
}

void ZVNotMemberPopup::close()
{
    // The grid goes with the card, which may be later than its owner.
    if (m_grid) {
        m_grid->setDataSource(nullptr);
        m_grid->setDelegate(nullptr);
    }
    m_grid = nullptr;
    // The close button and grid are subviews of the card, so removing the card takes them off the
    // screen as well.
    for (ui::View* v : {m_veil.data(), m_card.data()})
        if (v)
            v->removeFromSuperview();
    m_veil = nullptr;
    m_card = nullptr;
    m_closeButton = nullptr;
    // Either may have been destroyed while the card showed; its QPointer is then null and is
    // skipped.
    if (m_bar)
        m_bar->setUserInteractionEnabled(true);
    if (m_blocked)
        m_blocked->setUserInteractionEnabled(true);
    m_bar = nullptr;
    m_blocked = nullptr;
}

// A card destroyed elsewhere reads as not shown.
bool ZVNotMemberPopup::isShown() const { return !m_card.isNull(); }
ui::View* ZVNotMemberPopup::veil() const { return m_veil; }
ui::View* ZVNotMemberPopup::card() const { return m_card; }
ui::Button* ZVNotMemberPopup::closeButton() const { return m_closeButton; }
ui::CollectionView* ZVNotMemberPopup::grid() const { return m_grid; }
