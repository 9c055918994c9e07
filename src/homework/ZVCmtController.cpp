/*
 * Shows a fixed list of comments in a table that does not scroll. reloadComments stores the list
 * and reloads the table. The table then asks this object, as its data source and delegate, for the
 * row count, a filled comment cell for each row, and each row's height from that comment's frame.
 */
#include "ZVCmtController.h"

#include "ZVCmtTableViewCell.h"

ZVCmtController::ZVCmtController(QObject* parent) : QObject(parent)
{
    m_tableView = new ui::TableView({}, ui::TableViewStyle::Plain);
    // The table's own lines part the comments, as on the one-submission screen.
    m_tableView->setScrollEnabled(false);
    m_tableView->registerCell(QLatin1String(ZVCmtTableViewCell::kReuseIdentifier),
                              [](const QString&) -> ui::TableViewCell* { return new ZVCmtTableViewCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

ZVCmtController::~ZVCmtController()
{
    // Both hooks are cleared before this object goes, so the table does not call back into it
    // afterwards.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void ZVCmtController::reloadComments(const QList<std::shared_ptr<ZVComment>>& comments)
{
    m_comments = comments;
    m_tableView->reloadData();
}

ui::TableViewCell* ZVCmtController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVCmtTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVCmtTableViewCell::kReuseIdentifier), indexPath));
    // A row past the end of the list still gets a cell, but the cell is left as it was.
    if (indexPath.row < m_comments.size())
        cell->configWithComment(m_comments[indexPath.row]);
    return cell;
}

double ZVCmtController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // frame.second is the row height; a row past the end, or one with no comment, is 0 high.
    return indexPath.row < m_comments.size() && m_comments[indexPath.row] ? m_comments[indexPath.row]->frame.second : 0;
}
