#include "ZVImageShowView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVCommonFunctions.h"
#include "ZVWorkFormat.h"

#include <algorithm>

namespace {

// The strip at the foot of a file tile that its name takes (the name is centred 32.5 below the
// tile's middle, in a font of 12).
constexpr double kFileNameHeight = 21;
// A game's name under its tile: in its tile's column, so that neighbouring names stay apart,
// and in a font that reads; a longer name is cut.
constexpr double kSyncNameTop = 89;
constexpr double kSyncNameHeight = 20;
constexpr int kSyncNameFont = 12;

QString imageShowFileName(const ZVResourceModel& item)
{
    if (ZVWorkFormat::isBlank(item.fileName))
        return QStringLiteral("fileName为空");
    return item.fileName;
}

QString fileTypeImageName(qint64 type)
{
    static const char* const kNames[] = {"file_type_all",   "file_type_other", "file_type_ppt", "file_type_word",
                                         "file_type_video", "file_type_audio", "file_type_image"};
    if (type < 0 || type > 6)
        return QStringLiteral("file_type_other");
    return QString::fromLatin1(kNames[type]);
}

} // namespace

ZVImageShowView::ZVImageShowView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent) {}

ui::Button* ZVImageShowView::makeTile()
{
    auto* tile = new ui::Button(ui::Button::Type::Custom);
    tile->setAdjustsImageWhenHighlighted(false);
    tile->addTarget([this](ui::Control* c) { onSelect(static_cast<ui::Button*>(c)); }, ui::ControlEvent::TouchUpInside,
                    this);
    return tile;
}

void ZVImageShowView::displayImages(const ZVImageShowItems& images, const QList<ui::Rect>& imageFrames)
{
    displayReusing(images, imageFrames, Kind::Picture);
}

void ZVImageShowView::displayFiles(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames)
{
    displayReusing(files, fileFrames, Kind::File);
}

void ZVImageShowView::displayCourseWare(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames)
{
    displayReusing(files, fileFrames, Kind::CourseWare);
}

void ZVImageShowView::displayReusing(const ZVImageShowItems& items, const QList<ui::Rect>& frames, Kind kind)
{
    for (ui::Button* tile : std::as_const(m_syncTiles))
        tile->setHidden(true);
    for (ui::Label* name : std::as_const(m_syncNames))
        name->setHidden(true);
    for (qsizetype i = 0; i < m_reusable.size(); ++i) {
        ui::Button* tile = m_reusable[i];
        tile->setBackgroundImage({});
        tile->setImage({});
        tile->setTitle({});
        ui::WebImage::cancelCurrentImageLoad(m_pictures[i]);
        m_pictures[i]->setImage({});
        tile->setHidden(i >= items.size());
    }
    m_shown.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == m_reusable.size()) {
            ui::Button* tile = makeTile();
            auto* picture = new ui::ImageView();
            picture->setContentMode(ui::ContentMode::ScaleAspectFill);
            picture->setClipsToBounds(true);
            tile->addSubview(picture);
            addSubview(tile);
            m_reusable.append(tile);
            m_pictures.append(picture);
        }
        ui::Button* tile = m_reusable[i];
        ui::ImageView* picture = m_pictures[i];
        m_shown.append(tile);
        tile->setTag(int(i));
        tile->setFrame({});
        picture->setFrame({});
        if (i >= frames.size() || !items[i])
            continue;
        const ZVResourceModel& item = *items[i];
        tile->setFrame(frames[i]);
        switch (kind) {
        case Kind::Picture: {
            tile->setClipsToBounds(true);
            picture->setContentMode(ui::ContentMode::ScaleAspectFill);
            picture->setFrame(tile->bounds());
            if (ZVWorkFormat::integerValue(item.fileType) == 4) {
                picture->setImage(ui::Image::named(QStringLiteral("default_videoCover")));
            } else {
                const QString url = items.size() == 1 ? item.url : item.smallUrl;
                if (!url.isEmpty())
                    ui::WebImage::setImageWithURL(picture, url);
            }
            break;
        }
        case Kind::File:
        case Kind::CourseWare: {
            tile->titleLabel()->setFont(ui::Font::systemFont(12));
            // A homework's files often share their start (the lesson's name) and differ at the
            // end, where the extension also tells their kind: a long name loses its middle.
            tile->titleLabel()->setLineBreakMode(ui::LineBreakMode::ByTruncatingMiddle);
            tile->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
            tile->setTitleEdgeInsets({0, 0, -65, 0});
            // The name runs below the icon onto the card, which is white: the plain button's
            // white title would not show there.
            tile->setTitleColor(ZVColorFromHexString(QStringLiteral("#666666")));
            // The icon keeps its own shape: a file's fits above the name, clear of it; the
            // courseware icon, which has no name, fits the whole tile. A background image
            // would be stretched to the tile under the name.
            const ui::Rect whole = tile->bounds();
            picture->setContentMode(ui::ContentMode::ScaleAspectFit);
            if (kind == Kind::File) {
                picture->setImage(ui::Image::named(fileTypeImageName(ZVWorkFormat::integerValue(item.fileType))));
                picture->setFrame({0, 0, whole.width(), std::max(0.0, whole.height() - kFileNameHeight)});
                tile->setTitle(imageShowFileName(item));
            } else {
                picture->setImage(ui::Image::named(QStringLiteral("cloudTeach_img_course")));
                picture->setFrame(whole);
            }
            break;
        }
        }
    }
}

void ZVImageShowView::displaySyncClass(const ZVImageShowItems& files, const QList<ui::Rect>& fileFrames)
{
    for (ui::Button* tile : std::as_const(m_reusable))
        tile->setHidden(true);
    for (ui::Button* tile : std::as_const(m_syncTiles))
        tile->setHidden(true);
    for (ui::Label* name : std::as_const(m_syncNames))
        name->setHidden(true);
    m_shown.clear();
    // More items than frames: only those with a place get a tile.
    const qsizetype count = std::min(files.size(), fileFrames.size());
    for (qsizetype i = 0; i < count; ++i) {
        ui::Button* tile = makeTile();
        tile->setTitleColor(ui::colors::black());
        tile->titleLabel()->setFont(ui::Font::systemFont(12));
        tile->titleLabel()->setLineBreakMode(ui::LineBreakMode::ByTruncatingTail);
        tile->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        tile->setTitleEdgeInsets({0, 0, -43, 0});
        tile->setTag(int(i));
        tile->setFrame(fileFrames[i]);
        // A game's picture is drawn at any size (the lesson's games are square, larger than the
        // tile): it is scaled to show whole in the tile, never cut to its middle.
        auto* picture = new ui::ImageView(tile->bounds());
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        tile->addSubview(picture);
        // The name sits under the tile; views here clip to their superview, so it lives in the
        // grid beside the tile rather than inside it. A lesson's games all begin with the lesson's
        // name, and their ends tell them apart, so a long name loses its middle.
        const ui::Rect& at = fileFrames[i];
        auto* name = new ui::Label({at.x(), at.y() + kSyncNameTop, at.width(), kSyncNameHeight});
        name->setFont(ui::Font::systemFont(kSyncNameFont));
        name->setTextAlignment(ui::TextAlignment::Center);
        name->setLineBreakMode(ui::LineBreakMode::ByTruncatingMiddle);
        name->setText(files[i] ? imageShowFileName(*files[i]) : QStringLiteral("fileName为空"));
        addSubview(tile);
        addSubview(name);
        if (files[i] && !files[i]->url.isEmpty())
            ui::WebImage::setImageWithURL(picture, files[i]->url);
        m_syncTiles.append(tile);
        m_syncPictures.append(picture);
        m_syncNames.append(name);
        m_shown.append(tile);
    }
}

ui::ImageView* ZVImageShowView::pictureOfTile(const ui::Button* tile) const
{
    if (const qsizetype i = m_reusable.indexOf(const_cast<ui::Button*>(tile)); i >= 0)
        return m_pictures[i];
    const qsizetype i = m_syncTiles.indexOf(const_cast<ui::Button*>(tile));
    return i < 0 ? nullptr : m_syncPictures[i];
}

ui::Label* ZVImageShowView::nameOfTile(const ui::Button* tile) const
{
    const qsizetype i = m_syncTiles.indexOf(const_cast<ui::Button*>(tile));
    return i < 0 ? nullptr : m_syncNames[i];
}

void ZVImageShowView::onSelect(ui::Button* tile)
{
    if (m_delegate && m_shown.contains(tile))
        m_delegate->didSelectImageWithIndex(this, tile->tag());
}
