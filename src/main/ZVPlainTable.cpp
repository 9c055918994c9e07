#include "ZVPlainTable.h"

#include "Color.h"

ui::TableView* ZVPlainTable::addTo(ui::View* view, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate)
{
    view->setBackgroundColor(ui::colors::white());
    auto* table = new ui::TableView(view->bounds(), ui::TableViewStyle::Plain);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->setTableFooterView(new ui::View());
    table->setBackgroundColor(ui::colors::white());
    view->addSubview(table);
    return table;
}

void ZVPlainTable::fit(ui::TableView* table)
{
    if (table && table->superview())
        table->setFrame(table->superview()->bounds());
}
