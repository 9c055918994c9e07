#pragma once
#include "CollectionView.h"
#include "Geometry.h"

#include <QPointer>
#include <functional>

namespace ui {
class Button;
class NavigationBar;
class NavigationController;
} // namespace ui

// A white card over a grey veil that covers the whole screen, title bar included, with a close
// button in the card's top right corner. While it shows, the title bar and the screen's own list
// take no touches; closing it, or destroying its owner, gives them back.
class ZVNotMemberPopup {
public:
    ZVNotMemberPopup() = default;
    ZVNotMemberPopup(const ZVNotMemberPopup&) = delete;
    ZVNotMemberPopup& operator=(const ZVNotMemberPopup&) = delete;
    ~ZVNotMemberPopup() { close(); }

    // Shows a new card (an earlier one is closed first) and returns it for the owner to fill
    // below its close button (insertSubview at 0); nullptr without a navigation container. The
    // close button, closeSide points square, runs onClose.
    ui::View* show(ui::NavigationController* nav, ui::View* blocked, const ui::Rect& cardFrame, double closeSide,
                   std::function<void()> onClose);
    void close();
    // A white vertical grid of cells made by `factory`, laid in the card below its close button.
    // The owner serves it; closing the popup stops the grid asking its owner.
    ui::CollectionView* addGrid(const ui::Rect& frame, const ui::CollectionViewFlowLayout& layout, const QString& cellIdentifier,
                                ui::CollectionView::CellFactory factory, ui::CollectionViewDataSource* dataSource,
                                ui::CollectionViewDelegate* delegate);

    bool isShown() const;
    ui::View* veil() const;
    ui::View* card() const;
    ui::Button* closeButton() const;
    // The grid while the popup shows, else nullptr.
    ui::CollectionView* grid() const;

private:
    QPointer<ui::View> m_veil;
    QPointer<ui::View> m_card;
    QPointer<ui::Button> m_closeButton;
    QPointer<ui::CollectionView> m_grid;
    QPointer<ui::NavigationBar> m_bar;
    QPointer<ui::View> m_blocked;
};
