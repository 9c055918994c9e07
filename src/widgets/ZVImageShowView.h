#pragma once
#include "View.h"
#include "ZVResourceModel.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZVImageShowView;

class ZVImageShowViewDelegate {
public:
    virtual ~ZVImageShowViewDelegate() = default;
    // The grid's tag tells the owner which of its grids it is.
    virtual void didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index) = 0;
};

using ZVImageShowItems = QList<std::shared_ptr<ZVResourceModel>>;

// The attachment grid of homework cells: one tappable tile per item, placed by the frames a
// ZVImageShowFrame worked out beforehand. Tiles left over from a longer earlier display are
// hidden, so a tap never reports an index at or beyond the items shown now.
class ZVImageShowView : public ui::View {
    Q_OBJECT
public:
    explicit ZVImageShowView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ZVImageShowViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVImageShowViewDelegate* delegate) { m_delegate = delegate; }

    // Picture or video-cover tiles (a lone picture shows its full-size address).
    void displayImages(const ZVImageShowItems& images, const QList<ui::Rect>& imageFrames);
    // File-type icon tiles titled with the file name.
    void displayFiles(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames);
    // Courseware tiles: one icon, no title.
    void displayCourseWare(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames);
    // Synchronous-classroom tiles: a picture with its name under it; made anew on every call.
    void displaySyncClass(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames);

    // The tiles of the last display, in item order (tests and owners read them back).
    QList<ui::Button*> tiles() const { return m_shown; }
    // The picture inside a tile, and the name under a synchronous-classroom tile.
    ui::ImageView* pictureOfTile(const ui::Button* tile) const;
    ui::Label* nameOfTile(const ui::Button* tile) const;

private:
    enum class Kind { Picture, File, CourseWare };
    void displayReusing(const ZVImageShowItems& items, const QList<ui::Rect>& frames, Kind kind);
    ui::Button* makeTile();
    void onSelect(ui::Button* tile);

    ZVImageShowViewDelegate* m_delegate = nullptr;
    QList<ui::Button*> m_reusable;         // tiles of the reusing displays, in creation order
    QList<ui::ImageView*> m_pictures;      // the picture inside each reusable tile
    QList<ui::Button*> m_syncTiles;        // every synchronous-classroom tile made so far
    QList<ui::ImageView*> m_syncPictures; // the game's picture inside each of them
    QList<ui::Label*> m_syncNames;         // the name under each of them
    QList<ui::Button*> m_shown;
};
