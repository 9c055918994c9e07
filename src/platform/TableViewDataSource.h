#pragma once
#include "IndexPath.h"
#include "TableViewCell.h"

#include <QString>

namespace ui {

class TableView;

// Where a table's rows come from. The two row methods are required; the rest have defaults.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView*) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView*, int) { return {}; }
    virtual QString titleForFooterInSection(TableView*, int) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView*, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, const IndexPath&) {}
};

} // namespace ui
