#pragma once

namespace ui {
class TableView;
}
class ColumnTab;

// The tab strip and table of the review screens answer to their screen; when the screen goes,
// both may outlive it a moment in the view tree and must not call back.
class ZVTabbedTable {
public:
    static void detach(ui::TableView* table, ColumnTab* tabs);
};
