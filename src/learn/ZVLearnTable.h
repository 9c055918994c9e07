#pragma once
#include "TableView.h"

namespace ui {
class ViewController;
}

// The list of a learning-app screen: the screen's view starts under the title bar, the list
// fills it whatever size the stack gives it, and both share the light grey background.
class ZVLearnTable {
public:
    static ui::TableView* addTable(ui::ViewController* screen, ui::TableViewStyle style, ui::TableViewDataSource* dataSource,
                                   ui::TableViewDelegate* delegate);
};
