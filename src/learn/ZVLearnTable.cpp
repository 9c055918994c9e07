#include "ZVLearnTable.h"

#include "ViewController.h"
#include "ZVCommonFunctions.h"

ui::TableView* ZVLearnTable::addTable(ui::ViewController* screen, ui::TableViewStyle style, ui::TableViewDataSource* dataSource,
                                      ui::TableViewDelegate* delegate)
{
    screen->setEdgesForExtendedLayout(ui::RectEdge::None);
    const QColor background = ZVColorFromHexString(QStringLiteral("#f6f6f6"));
    screen->view()->setBackgroundColor(background);
    auto* table = new ui::TableView(screen->view()->bounds(), style);
    table->setBackgroundColor(background);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    screen->view()->addSubview(table);
    return table;
}
