/*
 * Fills a two-section table for one family. Section 0 is a single header cell with the picture,
 * the family name and the class. Section 1 is a single cell holding a grid of ZVFamilyInfoView
 * tiles, one per sample member and kTilesPerRow to a line. Row heights use the same constants as
 * the grid, so the members row is exactly as tall as its lines of tiles.
 */
#include "ZVFamilyInfoViewController.h"

#include "BarButtonItem.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVFamilyInfoView.h"
#include "ZVPlainTable.h"

QStringList ZVFamilyInfoViewController::sampleMembers()
{
    return {QStringLiteral("张明"), QStringLiteral("李芳"), QStringLiteral("张小雨"), QStringLiteral("王秀英"), QStringLiteral("张建国")};
}

void ZVFamilyInfoViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("家庭信息"));
    navigationItem()->setRightBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("管理"), ui::BarButtonItem::Style::Plain, [this] { manageClick(); }));
    m_tableView = ZVPlainTable::addTo(this, this, this);
}

double ZVFamilyInfoViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return 70;
    // Rounds up to whole lines: 5 members at 4 per row give (5 + 3) / 4 = 2 lines, so the row is 2
    // * 100 + 10 = 210 high.
    const qsizetype lines = (sampleMembers().size() + kTilesPerRow - 1) / kTilesPerRow;
    return double(lines) * kTileHeight + 10;
}

ui::TableViewCell* ZVFamilyInfoViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("header"));
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Subtitle, QStringLiteral("header"));
        cell->imageView()->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
        cell->textLabel()->setText(QStringLiteral("张明的家庭"));
        cell->detailTextLabel()->setText(QStringLiteral("三年级二班"));
        return cell;
    }
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("members"));
    // A reused members cell already holds its tiles, so it is returned unchanged, and m_tiles
    // keeps the tiles of the cell built last.
    if (cell)
        return cell;
    cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("members"));
    const double tileWidth = tableView->width() / kTilesPerRow;
    const auto members = sampleMembers();
    m_tiles.clear();
    for (int i = 0; i < members.size(); ++i) {
        // Tile i goes in column i % 4 and line i / 4; for example the fifth member (i = 4) lands
        // at x 0, y 5 + 100 = 105.
        auto* tile = new ZVFamilyInfoView({(i % kTilesPerRow) * tileWidth, 5 + (i / kTilesPerRow) * kTileHeight, tileWidth, kTileHeight});
        tile->titleLabel()->setText(members[i]);
        cell->contentView()->addSubview(tile);
        m_tiles.append(tile);
    }
    return cell;
}
