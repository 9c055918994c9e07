/*
 * Adds a white plain table that fills a screen's view. It also attaches a follower object, owned
 * by the table, which resets the table's frame to the view's bounds each time the view is resized.
 */
#include "ZVPlainTable.h"

#include "Color.h"
#include "ViewController.h"

#include <QEvent>
#include <QPointer>

namespace {
// Sizes the table to its screen's view whenever that view is resized.
class PlainTableFollower : public QObject {
public:
    PlainTableFollower(ui::View* view, ui::TableView* table) : QObject(table), m_view(view), m_table(table)
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Always returns false, so the view still handles its own resize. The QPointer guards make
        // a deleted view or table a no-op.
        if (watched == m_view && event->type() == QEvent::Resize && m_table)
            m_table->setFrame(m_view->bounds());
        return false;
    }

private:
    QPointer<ui::View> m_view;
    QPointer<ui::TableView> m_table;
};
} // namespace

ui::TableView* ZVPlainTable::addTo(ui::ViewController* screen, ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate)
{
    screen->setEdgesForExtendedLayout(ui::RectEdge::None);
    ui::View* view = screen->view();
    view->setBackgroundColor(ui::colors::white());
    auto* table = new ui::TableView(view->bounds(), ui::TableViewStyle::Plain);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->setTableFooterView(new ui::View());
    table->setBackgroundColor(ui::colors::white());
    view->addSubview(table);
    // Parented to the table, so it is destroyed with the table; nothing else keeps the pointer.
    new PlainTableFollower(view, table);
    return table;
}
