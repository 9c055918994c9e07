#pragma once
#include "TableView.h"

// The grouped list of the account screens: it fills the screen's view on the light grey of
// those screens, with no separators below the last row.
class ZVGroupedTable {
public:
    static ui::TableView* addTo(ui::View* view, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate);
};
