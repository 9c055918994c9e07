#pragma once
#include "CollectionView.h"
#include "Image.h"
#include "ViewController.h"

#include <QHash>

namespace ui {

class Button;
class PhotoPickerController;

// The picker's screen: the grid of tiles, "取消" at the top right and a bottom bar with
// "完成(n)" (disabled while nothing is picked).
class PhotoPickerGridController : public ViewController, private CollectionViewDataSource, private CollectionViewDelegate {
    Q_OBJECT
public:
    explicit PhotoPickerGridController(PhotoPickerController* picker);

    CollectionView* collectionView() const { return m_grid; }
    Button* doneButton() const { return m_done; }
    // Brings tiles and the done button up to date with the picks.
    void refresh();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    static constexpr int kColumns = 4;
    static constexpr double kSpacing = 4;
    static constexpr double kBarHeight = 44;

private:
    int numberOfItemsInSection(CollectionView*, int) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

    PhotoPickerController* m_picker;
    CollectionView* m_grid = nullptr;
    View* m_bar = nullptr;
    Button* m_done = nullptr;
    // Thumbnails are made once: a tap reloads the grid.
    QHash<int, Image> m_thumbnails;
};

} // namespace ui
