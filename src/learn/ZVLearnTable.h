#pragma once
#include "TableView.h"

namespace ui {
class ViewController;
}

// The list of a learning-app screen: the screen's view starts under the title bar, and view
// and list share the light grey background.
class ZVLearnTable {
public:
    static ui::TableView* addTable(ui::ViewController* screen, ui::TableViewStyle style, ui::TableViewDataSource* dataSource,
                                   ui::TableViewDelegate* delegate);
};
