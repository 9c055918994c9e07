/*
 * Clears the data source and delegate of whichever of the two is not null.
 */
#include "ZVTabbedTable.h"

#include "ColumnTab.h"
#include "TableView.h"

void ZVTabbedTable::detach(ui::TableView* table, ColumnTab* tabs)
{
    if (table) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (tabs) {
        tabs->setDataSource(nullptr);
        tabs->setDelegate(nullptr);
    }
}
