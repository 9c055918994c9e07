#pragma once
#include "TableView.h"

// The plain white list of the family and information screens, the size of the screen's view
// (call fit again once the view has its final size in the stack).
class ZVPlainTable {
public:
    static ui::TableView* addTo(ui::View* view, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate);
    static void fit(ui::TableView* table);
};
