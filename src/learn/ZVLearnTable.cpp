#include "ZVLearnTable.h"

#include "ViewController.h"
#include "ZVCommonFunctions.h"

#include <QEvent>

namespace {

// Keeps a list as large as the view it fills: the stack sizes the view below its title bar
// only after the screen has loaded.
class LearnTableSizer : public QObject {
public:
    LearnTableSizer(ui::View* view, ui::TableView* table) : QObject(table), m_view(view), m_table(table) { view->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            m_table->setFrame(m_view->bounds());
        return false;
    }

private:
    ui::View* m_view;
    ui::TableView* m_table;
};

} // namespace

ui::TableView* ZVLearnTable::addTable(ui::ViewController* screen, ui::TableViewStyle style, ui::TableViewDataSource* dataSource,
                                      ui::TableViewDelegate* delegate)
{
    screen->setEdgesForExtendedLayout(ui::RectEdge::None);
    const QColor background = ZVColorFromHexString(QStringLiteral("#f6f6f6"));
    ui::View* view = screen->view();
    view->setBackgroundColor(background);
    auto* table = new ui::TableView(view->bounds(), style);
    table->setBackgroundColor(background);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    view->addSubview(table);
    new LearnTableSizer(view, table);
    return table;
}
