/*
 * Builds the elite-class about page: a table whose header holds the class picture and an info
 * strip, and whose sections appear only after the about request returns. loadRequestData stores
 * the reply's class record. reloadData then refills the header strip, turns the introductions into
 * plain text and reloads the table. Row heights are measured at the same text width the cells lay
 * their labels out with. The photo grid is one collection view, built on first use and placed in
 * the fourth section's cell; a tap on a tile opens a photo browser over the tiles on screen. Table
 * scrolling is passed to the class home's followScroll together with the picture and the bar.
 */
#include "ZVEliteClassAboutViewController.h"

#include "CollectionViewCell.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "WebImage.h"
#include "ZVAppStoreDetailViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEliteClassInfoView.h"
#include "ZVLearnTable.h"
#include "ZVSchoolClassAboutInfoResult.h"
#include "ZVSchoolClassInfo.h"

namespace {

constexpr int kAboutPictureTag = 23;
// Looked up in every grid cell, new or reused, to set its picture, and read back when a tile is
// tapped to fill the browser.
constexpr int kAboutTileImageTag = 23;
// The parts of an introduction row, found again when a made cell shows another class.
constexpr int kAboutHeadingTag = 31;
constexpr int kAboutTextTag = 32;
constexpr int kAboutAvatarTag = 33;
constexpr int kAboutNameTag = 34;

// Heading and text of every row; the head teacher's and the school's rows add a picture and a
// name between them.
ui::TableViewCell* aboutRowCell(const QString& reuse, double width, bool withPerson)
{
    auto* cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, reuse);
    ui::View* content = cell->contentView();
    ui::Label* heading = ZVLearnTable::addLabel(content, 14, QStringLiteral("#999999"));
    heading->setFrame(ui::Rect(15, 10, width - 30, 20));
    heading->setTag(kAboutHeadingTag);
    ui::Label* text = ZVLearnTable::addLabel(content, 14, QStringLiteral("#333333"));
    // With a person, the 40-point avatar and the name fill the band from 40 to 80, so the text
    // starts at 90. Without one, it starts at 40, just under the heading's band from 10 to 30. Its
    // height starts at zero and is set by aboutFillText.
    text->setFrame(ui::Rect(15, withPerson ? 90 : 40, width - 30, 0));
    text->setTag(kAboutTextTag);
    // Zero lines lets an introduction wrap over as many lines as it needs.
    text->setNumberOfLines(0);
    if (withPerson) {
        auto* avatar = new ui::ImageView(ui::Rect(15, 40, 40, 40));
        avatar->setTag(kAboutAvatarTag);
        avatar->setCornerRadius(2);
        avatar->setClipsToBounds(true);
        content->addSubview(avatar);
        ui::Label* name = ZVLearnTable::addLabel(content, 14, QStringLiteral("#5477A7"));
        // The name sits to the right of the avatar, 5 points past its edge, and shares its
        // 40-point band.
        name->setFrame(ui::Rect(60, 40, 200, 40));
        name->setTag(kAboutNameTag);
    }
    return cell;
}

// The casts rely on the cell having come from aboutRowCell, which tags these labels. The text
// label keeps its place and width, and only its height becomes what the text needs, with 1e6
// standing for no height limit.
void aboutFillText(ui::TableViewCell* cell, const QString& heading, const QString& text)
{
    static_cast<ui::Label*>(cell->contentView()->viewWithTag(kAboutHeadingTag))->setText(heading);
    auto* label = static_cast<ui::Label*>(cell->contentView()->viewWithTag(kAboutTextTag));
    label->setText(text);
    const ui::Rect f = label->frame();
    label->setFrame(ui::Rect(f.x(), f.y(), f.width(), label->sizeThatFits(ui::Size(f.width(), 1e6)).height));
}

} // namespace

ZVEliteClassAboutViewController::ZVEliteClassAboutViewController() = default;
ZVEliteClassAboutViewController::~ZVEliteClassAboutViewController() = default;

void ZVEliteClassAboutViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = view()->width();
    // The tile side leaves two 15-point margins and two 5-point gaps for the three columns. For
    // example, W 375 gives (375 - 30 - 10) / 3 ≈ 111.7.
    m_collectionWidth = (W - 2 * m_margin - m_padding * (m_column - 1)) / m_column;

    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);

    // The header is as tall as the class home's picture, so both pages show the picture at the
    // same size.
    m_topView = new ui::View(ui::Rect(0, 0, W, ZVEliteClassHomeViewController::kPictureHeight));
    m_pictureView = new ui::ImageView(ui::Rect(0, 0, W, ZVEliteClassHomeViewController::kPictureHeight));
    m_pictureView->setTag(kAboutPictureTag);
    m_pictureView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_pictureView->setClipsToBounds(true);
    m_pictureView->setImage(ui::Image::named(QStringLiteral("zarvo_elite_class_default")));
    m_topView->addSubview(m_pictureView);
    // The strip lies over the picture, starting 120 points down.
    m_classInfoView = new ZVEliteClassInfoView(ui::Rect(0, 120, W, 80));
    // Its lines name the head teacher and the school once the class has come; empty, they
    // would read as a class without either.
    m_classInfoView->setHidden(true);
    m_topView->addSubview(m_classInfoView);
    // The header view is owned through m_topView, while the table shows it.
    m_tableView->setTableHeaderView(m_topView.get());
    // Pulled down, the picture grows above the header, where the header cannot show it (its
    // subviews are clipped to it): it lies in the list itself, under the see-through header.
    m_tableView->insertSubviewBelow(m_pictureView, m_topView.get());
    // A 14-point footer keeps the last section off the bottom edge.
    m_tableView->setTableFooterView(new ui::View(ui::Rect(0, 0, W, 14)));
    // The bar is added to the view after the table, so it sits above the scrolling content.
    addNavigation();
    // Under the picture, where the introductions would be.
    m_load.setUp(view(), m_tableView, ZVEliteClassHomeViewController::kPictureHeight);
    loadRequestData();
}

void ZVEliteClassAboutViewController::addNavigation()
{
    // The bar is 64 points high across the full width.
    m_navbar = new ZVAlphaNavigationBar(ui::Rect(0, 0, view()->width(), 64));
    m_navbar->setBarType(1);
    m_navbar->setText(QStringLiteral("关于课堂"));
    m_navbar->setDelegate(this);
    view()->addSubview(m_navbar);
}

void ZVEliteClassAboutViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The system title bar stays hidden only while this page shows, since the page draws its own.
    ZVEliteClassHomeViewController::hideSystemBar(navigationController(), true, animated);
}

void ZVEliteClassAboutViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // The system bar comes back as the page leaves, so the screen underneath gets it again.
    ZVEliteClassHomeViewController::hideSystemBar(navigationController(), false, animated);
}

void ZVEliteClassAboutViewController::navigationBarBack(ZVAlphaNavigationBar*)
{
    // Outside a navigation stack there is nothing to go back to, and the tap does nothing.
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVEliteClassAboutViewController::loadRequestData()
{
    // The request goes out from viewDidLoad, so setEliteId must come before the view loads.
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("eliteId"), m_eliteId}});
    m_load.request<ZVSchoolClassAboutInfoResult>(this, &ZVCloudLearnHTTPTool::schoolClassAboutWithParam, param,
                                                 {[this](const std::shared_ptr<ZVSchoolClassAboutInfoResult>& result) {
                                                     // The record must be stored before the reload: the
                                                     // table's sections and every row read it.
                                                     m_classInfo = result->eliteSchoolInfo;
                                                     m_classInfoView->setHidden(false);
                                                     reloadData();
                                                 }});
}

void ZVEliteClassAboutViewController::reloadData()
{
    // The header strip is refilled first. The three texts follow, and the table reloads last, so
    // the row heights are measured on the new texts.
    reloadClassInfoData();
    // The class introduction is written as HTML, as the app centre shows it: the page shows its text.
    m_classIntr = m_classInfo ? ZVAppStoreDetailViewController::attributedHTML(m_classInfo->classAbstract, QFont()).string() : QString();
    m_teachIntr = m_classInfo ? m_classInfo->chargeAbstract : QString();
    m_schoolIntr = m_classInfo ? m_classInfo->schoolAbstract : QString();
    // m_teachIntr and m_schoolIntr are shown as they come; only the class introduction goes
    // through HTML.
    m_tableView->reloadData();
}

void ZVEliteClassAboutViewController::reloadClassInfoData()
{
    // Without a record, an empty one keeps the strip showing its labels with no names and the
    // default insignia.
    const auto info = m_classInfo ? m_classInfo : std::make_shared<ZVSchoolClassInfo>();
    ui::WebImage::setImageWithURL(m_classInfoView->photoView(), info->schoolImg,
                                  ui::Image::named(QStringLiteral("zarvo_school_insignia_default")));
    m_classInfoView->topLabel()->setText(QStringLiteral("班主任: %1").arg(info->chargeName));
    m_classInfoView->bottomLabel()->setText(QStringLiteral("所属学校: %1").arg(info->schoolName));
}

// ---- Sections ------------------------------------------------------------------------------

int ZVEliteClassAboutViewController::numberOfSectionsInTableView(ui::TableView*)
{
    // No sections exist before the reply. This keeps cellForRowAtIndexPath, which reads
    // *m_classInfo, from running without a record.
    if (!m_classInfo)
        return 0;
    // The photo grid gets a fourth section only when the class has at least one picture.
    return m_classInfo->images.isEmpty() ? 3 : 4;
}

double ZVEliteClassAboutViewController::textHeight(const QString& text) const
{
    // No introduction takes no room: the row is its heading alone.
    if (text.isEmpty())
        return 0;
    // The width is 30 points less than the table's, the same as the text label's frame in
    // aboutRowCell, so the measured height matches what the label will need.
    return ZVCommonMethod::sizeWithText(text, ui::Font::systemFont(14), QSizeF(m_tableView->width() - 30, 1e6)).height();
}

// The formula is traced with W 375 and a side of about 111.7: 375 - 335 - 16 = 24, times 2 over 2
// gives 24, then adding 2 × 15 and 3 × 111.7 gives about 389 points.
double ZVEliteClassAboutViewController::gridHeight() const
{
    const double W = m_tableView ? m_tableView->width() : 0;
    const double side = m_collectionWidth;
    return 2 * (W - m_column * side - 16) / (m_column - 1) + 2 * m_margin + 3 * side;
}

// The fixed parts follow the cell layout. Section 0 has its text at 40 with 15 below, so 55.
// Sections 1 and 2 have their text at 90 with 15 below, so 105. An empty introduction leaves the
// heading band alone.
double ZVEliteClassAboutViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    switch (indexPath.section) {
    case 0:
        return textHeight(m_classIntr) + 55;
    case 1:
        return textHeight(m_teachIntr) + 105;
    case 2:
        return textHeight(m_schoolIntr) + 105;
    default:
        return gridHeight();
    }
}

ui::TableViewCell* ZVEliteClassAboutViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const double W = tableView->width();
    // Each section has its own reuse id, so a cell with an avatar never comes back for section 0,
    // and the grid cell never comes back for text.
    const QString reuse = QStringLiteral("cell%1").arg(indexPath.section);
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(reuse);
    if (indexPath.section == 3) {
        if (!cell) {
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, reuse);
            // The one collection view goes into the first grid cell made. Later calls reuse that
            // cell and reframe the same view.
            cell->contentView()->addSubview(collectionView());
        }
        // The grid gets the whole row, so that its three rows of tiles show.
        collectionView()->setFrame(ui::Rect(0, 0, W, gridHeight()));
        return cell;
    }
    if (!cell)
        cell = aboutRowCell(reuse, W, indexPath.section != 0);
    // The record is present here, since sections exist only once m_classInfo is set.
    const auto& info = *m_classInfo;
    if (indexPath.section == 0) {
        aboutFillText(cell, QStringLiteral("[课堂简介]"), m_classIntr);
        return cell;
    }
    const bool teacher = indexPath.section == 1;
    aboutFillText(cell, teacher ? QStringLiteral("[班主任]") : QStringLiteral("[所属学校]"), teacher ? m_teachIntr : m_schoolIntr);
    auto* avatar = static_cast<ui::ImageView*>(cell->contentView()->viewWithTag(kAboutAvatarTag));
    // The head teacher's row shows their picture with a person placeholder. The school's row shows
    // the school's picture with the insignia placeholder.
    ui::WebImage::setImageWithURL(avatar, teacher ? info.chargeImg : info.schoolImg,
                                  ui::Image::named(teacher ? QStringLiteral("menu_role_header_default")
                                                           : QStringLiteral("zarvo_school_insignia_default")));
    static_cast<ui::Label*>(cell->contentView()->viewWithTag(kAboutNameTag))->setText(teacher ? info.chargeName : info.schoolName);
    return cell;
}

void ZVEliteClassAboutViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Rows open nothing; a tap only clears the highlight.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void ZVEliteClassAboutViewController::scrollViewDidScroll(ui::ScrollView* scrollView)
{
    // Only the table's offset moves the picture and the bar.
    if (scrollView == m_tableView)
        ZVEliteClassHomeViewController::followScroll(scrollView->contentOffset().y, view()->width(), m_pictureView, m_navbar);
}

// ---- Photo grid ----------------------------------------------------------------------------

ui::CollectionView* ZVEliteClassAboutViewController::collectionView()
{
    // The grid is built once and the same instance is returned on every later call.
    if (m_collectionView)
        return m_collectionView.get();
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = ui::Size(m_collectionWidth, m_collectionWidth);
    // The insets are 15 points above and below and 10 at the sides. With W 375, that leaves 355
    // points for three tiles of 111.7 and their gaps.
    layout.sectionInset = ui::EdgeInsets(15, m_margin - 5, 15, m_margin - 5);
    layout.minimumInteritemSpacing = m_padding;
    layout.minimumLineSpacing = m_padding;
    m_collectionView = new ui::CollectionView(ui::Rect(0, 0, view()->width(), gridHeight()), layout);
    m_collectionView->setBackgroundColor(ui::colors::white());
    // Scrolling is off so the table alone scrolls; the grid's frame already spans all three tile
    // rows.
    m_collectionView->setScrollEnabled(false);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // A new tile shows the placeholder photo until cellForItemAtIndexPath loads a picture into it.
    m_collectionView->registerCell(QStringLiteral("collectionCell"), [](const ui::Rect& frame) {
        auto* cell = new ui::CollectionViewCell(frame);
        auto* image = new ui::ImageView(ui::Rect(0, 0, frame.width(), frame.height()));
        image->setTag(kAboutTileImageTag);
        image->setContentMode(ui::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setImage(ui::Image::named(QStringLiteral("cloudTeach_img_photo")));
        cell->contentView()->addSubview(image);
        return cell;
    });
    return m_collectionView.get();
}

// A tile per picture of the class, up to the grid's eight: tiles of one placeholder picture
// would show nothing of the class.
int ZVEliteClassAboutViewController::numberOfItemsInSection(ui::CollectionView*, int)
{
    // For example, 11 pictures give 8 tiles. With no pictures, the grid's section is not shown at
    // all.
    return m_classInfo ? int(qMin<qsizetype>(m_classInfo->images.size(), kTileCount)) : 0;
}

ui::CollectionViewCell* ZVEliteClassAboutViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                                const ui::IndexPath& indexPath)
{
    ui::CollectionViewCell* cell = collectionView->dequeueReusableCellWithReuseIdentifier(QStringLiteral("collectionCell"), indexPath);
    auto* image = static_cast<ui::ImageView*>(cell->contentView()->viewWithTag(kAboutTileImageTag));
    // value() gives nullptr for an index the class has no picture for, and the tile then keeps
    // what it shows.
    const auto picture = m_classInfo ? m_classInfo->images.value(indexPath.item()) : nullptr;
    // A tile loads the small version when the picture has one, and the full address otherwise.
    if (image && picture)
        ui::WebImage::setImageWithURL(image, picture->smallUrl.isEmpty() ? picture->url : picture->smallUrl,
                                      ui::Image::named(QStringLiteral("cloudTeach_img_photo")));
    return cell;
}

void ZVEliteClassAboutViewController::didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath)
{
    // One picture per tile on screen, from the first up to the first one that is not; each shows
    // the class's own picture of that position, or the tile while the class has none there.
    QList<ui::PhotoBrowserPhoto> photos;
    for (int i = 0; i < numberOfItemsInSection(collectionView, 0); ++i) {
        ui::CollectionViewCell* tile = collectionView->cellForItemAtIndexPath({i, 0});
        if (!tile)
            break;
        ui::PhotoBrowserPhoto photo;
        if (auto* image = static_cast<ui::ImageView*>(tile->contentView()->viewWithTag(kAboutTileImageTag)))
            photo.image = image->image().qimage();
        const auto picture = m_classInfo ? m_classInfo->images.value(i) : nullptr;
        if (picture)
            photo.url = picture->url;
        photos.append(photo);
    }
    // A tap on a tile past the ones collected opens nothing.
    if (indexPath.item() < 0 || indexPath.item() >= photos.size())
        return;
    // The browser opens on the tapped tile's picture, with the other collected pictures around it.
    presentViewController(new ui::PhotoBrowser(photos, indexPath.item()), true);
}
