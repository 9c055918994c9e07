/*
 * Gathers static helpers for the teacher's homework list, plus ZVTabOffsets for its tabs. setUp
 * registers the card cell and pull-to-refresh; prepareForTeacher sets each work's role, scene and
 * frames, which heightOf and the cards then read; cardForRow and rowForWork fill rows, and type 3
 * tasks get a fixed classroom row. One audio player serves the list and knows its row under
 * "index": toggleAudio sets it, rowForWork follows it onto reused cells, and followPlayingRow
 * moves it when the list is reloaded.
 */
#include "ZVWorkCardTable.h"

#include "ActionSheetManager.h"
#include "ColumnTab.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "IndexPath.h"
#include "Label.h"
#include "Screen.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "TableView.h"
#include "ZVAudioPlayController.h"
#include "ZVCommonFunctions.h"
#include "ZVConfig.h"
#include "ZVWorkFormat.h"
#include "ZVWorkFrames.h"
#include "ZVWorkListTableViewCell.h"

#include <algorithm>

void ZVWorkCardTable::setUp(ui::TableView* table, std::function<void()> loadNew, std::function<void()> loadMore)
{
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    table->registerCell(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier),
                        [](const QString&) -> ui::TableViewCell* { return ZVWorkListTableViewCell::createInstance(); });
    table->setTableFooterView(new ui::View());
    auto* refresh = ui::RefreshHeader::headerWithRefreshingBlock(std::move(loadNew));
    refresh->lastUpdatedTimeLabel()->setHidden(true);
    refresh->stateLabel()->setHidden(true);
    table->setRefreshHeader(refresh);
    auto* more = ui::RefreshFooter::footerWithRefreshingBlock(std::move(loadMore));
    more->stateLabel()->setHidden(true);
    table->setRefreshFooter(more);
}

void ZVWorkCardTable::prepareForTeacher(const QList<std::shared_ptr<ZVWork>>& works)
{
    for (const auto& w : works) {
        if (!w)
            continue;
        // Frames are computed last, from a work whose role and scene are already set; null entries
        // are skipped.
        w->role = 1;
        w->scene = ZVWorkSceneList;
        w->frames = ZVWorkFrames::framesFromWork(*w);
    }
}

ui::TableViewCell* ZVWorkCardTable::cardForRow(ui::TableView* table, const ui::IndexPath& indexPath,
                                               ZVWorkListTableViewCellDelegate* delegate, const std::shared_ptr<ZVWork>& work)
{
    // The cast relies on setUp having registered this identifier for ZVWorkListTableViewCell.
    auto* cell = static_cast<ZVWorkListTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(QLatin1String(ZVWorkListTableViewCell::kReuseIdentifier), indexPath));
    // A reused cell keeps the delegate it was first given.
    if (!cell->delegate())
        cell->setDelegate(delegate);
    // Each reuse clears the audio strip and retags the cell with its row; rowForWork then
    // reattaches the player only to the row that plays.
    cell->resetAudioView();
    cell->setTag(indexPath.row);
    cell->configWithWork(work);
    return cell;
}

namespace {
constexpr const char* kWorkCardClassroomRow = "UITableViewCell";
} // namespace

void ZVWorkCardTable::registerClassroomRow(ui::TableView* table, double labelWidth)
{
    // labelWidth is captured by value; every classroom row has a 20-tall grey band with a fixed
    // message below it.
    table->registerCell(QLatin1String(kWorkCardClassroomRow), [labelWidth](const QString& reuse) -> ui::TableViewCell* {
        auto* cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, reuse);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto* band = new ui::View(ui::Rect(0, 0, ui::Screen::mainScreen().size().width, 20));
        band->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
        cell->contentView()->addSubview(band);
        auto* label = new ui::Label(ui::Rect(20, 25, labelWidth, 40));
        label->setFont(ui::Font::systemFont(15));
        label->setText(QStringLiteral("同步课堂,请到网页端交作业"));
        cell->contentView()->addSubview(label);
        return cell;
    });
}

ui::TableViewCell* ZVWorkCardTable::rowForWork(ui::TableView* table, const ui::IndexPath& indexPath, ZVWorkListTableViewCellDelegate* delegate,
                                               const std::shared_ptr<ZVWork>& work, ZVAudioPlayController* player)
{
    // Card rows need a non-null player for the check below; a null work takes the card path.
    if (work && ZVWorkFormat::integerValue(work->taskType()) == 3)
        return table->dequeueReusableCellWithIdentifier(QLatin1String(kWorkCardClassroomRow), indexPath);
    auto* cell = static_cast<ZVWorkListTableViewCell*>(cardForRow(table, indexPath, delegate, work));
    // A reused cell takes the player's view when its row is the playing one, so the progress stays
    // with the row and not with the old cell.
    if (player->isPlayingWithIndex(indexPath.row))
        player->setView(cell->audioView());
    return cell;
}

void ZVWorkCardTable::toggleAudio(ZVAudioPlayController* player, ZVWorkListTableViewCell* cell, qint64 row, const std::shared_ptr<ZVWork>& work)
{
    if (player->isPlayingWithIndex(row)) {
        player->play();
        return;
    }
    // Without a work nothing is loaded; player must not be null.
    if (!work)
        return;
    player->playWithURL(work->audio(), cell->audioView());
    player->setUserInfo({{QStringLiteral("index"), row}});
}

void ZVWorkCardTable::followPlayingRow(ZVAudioPlayController* player, const QList<std::shared_ptr<ZVWork>>& before,
                                       const QList<std::shared_ptr<ZVWork>>& after)
{
    // E.g. if row 2 is playing and its task sits at row 5 after a reload, the index moves to 5; a
    // task that is gone, or an old row out of range, stops the player.
    const QVariant playing = player->userInfo().value(QStringLiteral("index"));
    if (!playing.isValid())
        return;
    const auto work = workAt(before, playing.toLongLong());
    for (qsizetype row = 0; work && row < after.size(); ++row) {
        if (after[row] && taskKey(after[row]) == taskKey(work)) {
            player->setUserInfo({{QStringLiteral("index"), row}});
            return;
        }
    }
    player->stop();
}

QString ZVWorkCardTable::fullSizeAddress(const QString& url)
{
    QString base = ZVConfig::fileURL();
    if (!base.endsWith(u'/'))
        base += u'/';
    QString out = url;
    // E.g. <base>/images/dl/a.jpg becomes <base>/images/a.jpg; other addresses are returned
    // unchanged.
    return out.replace(base + QStringLiteral("images/dl/"), base + QStringLiteral("images/"));
}

double ZVWorkCardTable::heightOf(const std::shared_ptr<ZVWork>& work)
{
    // Returns 0 for a null work or one without frames, so rows that never went through
    // prepareForTeacher get no height.
    return work && work->frames ? work->frames->contentHeight : 0;
}

void ZVWorkCardTable::markFastChecked(const QList<std::shared_ptr<ZVWork>>& works, const QString& workId)
{
    // Ids are compared through integerValue, not as text; only the first match is changed.
    const qint64 id = ZVWorkFormat::integerValue(workId);
    for (const auto& w : works) {
        if (w && ZVWorkFormat::integerValue(w->taskId()) == id) {
            // "2" is what the card reads as corrected (and what the server reports on the next
            // load); anything else would keep offering a correction that has been made.
            w->correctStatus = QStringLiteral("2");
            break;
        }
    }
}

void ZVWorkCardTable::confirmDeletion(ActionSheetManager* sheet, ui::ViewController* on, std::function<void()> deletion)
{
    sheet->showWithTitle(QString(), QStringLiteral("删除"), QStringLiteral("取消"), on, std::move(deletion), {});
}

ColumnTab* ZVWorkCardTable::makeColumnTab(double width, double height, ColumnTabDataSource* dataSource, ColumnTabDelegate* delegate)
{
    auto* tabs = new ColumnTab(ui::Rect(0, 0, width, height), 2);
    tabs->setBackgroundColor(ui::colors::white());
    tabs->setFont(ui::Font::systemFont(14));
    tabs->mover()->setImage(ui::Image::named(QStringLiteral("commen_image_slide")));
    tabs->setDataSource(dataSource);
    tabs->setDelegate(delegate);
    return tabs;
}

int ZVWorkCardTable::selectedTab(const ColumnTab* tabs)
{
    // With no strip, or an index outside 0 to 2 such as -1 or 3, the first tab is returned.
    const qint64 i = tabs ? tabs->selectedIndex() : 0;
    return i >= 0 && i < 3 ? int(i) : 0;
}

std::shared_ptr<ZVWork> ZVWorkCardTable::workAt(const QList<std::shared_ptr<ZVWork>>& list, qint64 row)
{
    // Out-of-range rows give null, which followPlayingRow treats as a task that is gone.
    return row >= 0 && row < list.size() ? list[row] : nullptr;
}

// Stores the offset under the tab now shown, so it must be called before open switches tabs.
void ZVTabOffsets::leave(const ui::TableView* table) { m_left.insert(m_shown, table->contentOffset().y); }

void ZVTabOffsets::open(int tab, ui::TableView* table)
{
    m_shown = tab;
    // A tab left at its top opens at the list's top, above it while the pull-down still refreshes.
    const double left = m_left.value(tab, 0);
    const double top = table->minimumContentOffset().y;
    // E.g. a tab left at 800 whose content now ends at 500 opens at 500; a tab that was never left
    // reads 0 and opens at the top.
    table->setContentOffset(
        {table->contentOffset().x, left <= 0 ? top : std::max(top, std::min(left, table->maximumContentOffset().y))});
}
