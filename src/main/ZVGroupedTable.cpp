/*
 * Makes a grouped table the size of the view's bounds at call time, wires its source and delegate,
 * and adds it; the empty footer stops separators after the last row.
 */
#include "ZVGroupedTable.h"

#include "ZVCommonFunctions.h"

ui::TableView* ZVGroupedTable::addTo(ui::View* view, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate)
{
    auto* table = new ui::TableView(view->bounds(), ui::TableViewStyle::Grouped);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->setTableFooterView(new ui::View());
    table->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    view->addSubview(table);
    return table;
}
