#pragma once
#include "TableView.h"

#include <functional>

namespace ui {
class Label;
class ViewController;
} // namespace ui

// The list of a learning-app screen: the screen's view starts under the title bar, the list
// fills it whatever size the stack gives it, and both share the light grey background.
class ZVLearnTable {
public:
    static ui::TableView* addTable(ui::ViewController* screen, ui::TableViewStyle style, ui::TableViewDataSource* dataSource,
                                   ui::TableViewDelegate* delegate);
    // The list of a choice screen presented in a stack of its own: the title, "取消" at the
    // left running cancel, a plain list without lines below its last row, default cells "cell".
    static ui::TableView* addChoiceList(ui::ViewController* screen, const QString& title, std::function<void()> cancel,
                                        ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate);
    // A label of a learning-app row in the system font of that size and a "#rrggbb" colour,
    // added to parent.
    static ui::Label* addLabel(ui::View* parent, double fontSize, const QString& colour, bool bold = false);
    // A row of a choice list: its text in grey 14 points, and the green check only on the
    // chosen row (a reused cell loses the check of the row it showed before).
    static void showChoice(ui::TableViewCell* cell, const QString& text, bool chosen);
};
