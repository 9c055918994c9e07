#pragma once
#include "ZVWork.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

namespace ui {
class IndexPath;
class ViewController;
class TableView;
class TableViewCell;
} // namespace ui

class ActionSheetManager;
class ZVAudioPlayController;
class ZVWorkListTableViewCell;
class ColumnTab;
class ColumnTabDataSource;
class ColumnTabDelegate;
class ZVWorkListTableViewCellDelegate;

// Where each tab of a table that its tabs share was left: a tab opens there, or at its top,
// never at the offset another tab was scrolled to.
class ZVTabOffsets {
public:
    // Before the table takes another tab's rows: keeps where the tab shown was left.
    void leave(const ui::TableView* table);
    // Once it has taken the rows of `tab`: where that tab was left, as far as its rows reach
    // now, or the top of the list.
    void open(int tab, ui::TableView* table);
    // The tab's rows were replaced by others: it opens at its top.
    void forget(int tab) { m_left.remove(tab); }

private:
    int m_shown = 0;
    QHash<int, double> m_left;
};

// What the teacher's lists of homework cards share: the table's set-up, the records' role,
// scene and layout, and the card of a row.
class ZVWorkCardTable {
public:
    // Grey background, the card registered, an empty footer view, and the pull-down and
    // load-more controls without their texts, running the two blocks.
    static void setUp(ui::TableView* table, std::function<void()> loadNew, std::function<void()> loadMore);
    // Role teacher, the list scene and the card layout, on every record given.
    static void prepareForTeacher(const QList<std::shared_ptr<ZVWork>>& works);
    // The card of a row showing the work: delegate set when it has none, voice strip reset,
    // tag set to the row.
    static ui::TableViewCell* cardForRow(ui::TableView* table, const ui::IndexPath& indexPath,
                                         ZVWorkListTableViewCellDelegate* delegate, const std::shared_ptr<ZVWork>& work);
    static double heightOf(const std::shared_ptr<ZVWork>& work);
    // The rows of a student's or parent's list: a synchronous-classroom task (type 3) is handed
    // in on the web, so its row only says so (labelWidth wide); any other task is a card, given
    // back the strip of the player's play when its row plays.
    static void registerClassroomRow(ui::TableView* table, double labelWidth);
    static ui::TableViewCell* rowForWork(ui::TableView* table, const ui::IndexPath& indexPath, ZVWorkListTableViewCellDelegate* delegate,
                                         const std::shared_ptr<ZVWork>& work, ZVAudioPlayController* player);
    // The list's cards replaced by `after`: a note playing goes on under its task's new row,
    // and stops when its task is no longer listed.
    static void followPlayingRow(ZVAudioPlayController* player, const QList<std::shared_ptr<ZVWork>>& before,
                                 const QList<std::shared_ptr<ZVWork>>& after);
    // A card's voice strip tapped: stops the row's own play, or plays the task's note in it.
    static void toggleAudio(ZVAudioPlayController* player, ZVWorkListTableViewCell* cell, qint64 row, const std::shared_ptr<ZVWork>& work);
    // A picture's full-size address: the file host's "images/dl/" becomes "images/".
    static QString fullSizeAddress(const QString& url);
    // The three-tab strip above the lists: white, font 14, the slide underline.
    static ColumnTab* makeColumnTab(double width, double height, ColumnTabDataSource* dataSource, ColumnTabDelegate* delegate);
    // The selected tab of three; 0 before the strip exists.
    static int selectedTab(const ColumnTab* tabs);
    // The work of a row, or null for a row from a cell drawn before the list changed.
    static std::shared_ptr<ZVWork> workAt(const QList<std::shared_ptr<ZVWork>>& list, qint64 row);
    // What tells a task from every other across reloads: its kind and its id (an id alone is
    // shared by a preview and a homework).
    static QString taskKey(const QString& taskType, const QString& taskId) { return taskType + QLatin1Char('/') + taskId; }
    static QString taskKey(const std::shared_ptr<ZVWork>& work) { return work ? taskKey(work->taskType(), work->taskId()) : QString(); }
    // The sheet a card's delete button asks with: "删除" runs the deletion, "取消" nothing.
    static void confirmDeletion(ActionSheetManager* sheet, ui::ViewController* on, std::function<void()> deletion);
    // After a quick correction: the first work whose id equals workId as integers counts as
    // corrected ("2", so its card shows 已批阅); the search stops there.
    static void markFastChecked(const QList<std::shared_ptr<ZVWork>>& works, const QString& workId);
};
