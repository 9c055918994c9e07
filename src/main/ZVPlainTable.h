#pragma once
#include "TableView.h"

namespace ui {
class ViewController;
}

// The plain white list of the family and information screens: it fills the screen's view below
// the bar and keeps filling it as the view takes its final size in the stack.
class ZVPlainTable {
public:
    static ui::TableView* addTo(ui::ViewController* screen, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate);
};
