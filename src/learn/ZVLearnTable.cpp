/*
 * Builds the lists of learning-app screens. addTable() lays a table over the whole view on a
 * shared grey background and attaches a sizer that follows later resizes. addChoiceList() adds a
 * title and a cancel button on top of it and registers the default cell under "cell", which
 * showChoice() then fills. addLabel() makes the styled labels those rows use.
 */
#include "ZVLearnTable.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "TableViewCell.h"
#include "ViewController.h"
#include "ZVCommonFunctions.h"

#include <QEvent>

namespace {

// Keeps a list as large as the view it fills: the stack sizes the view below its title bar
// only after the screen has loaded.
class LearnTableSizer : public QObject {
public:
    // The sizer is a child of the table, so it is deleted with the table. It only filters the
    // view's events and does not own the view.
    LearnTableSizer(ui::View* view, ui::TableView* table) : QObject(table), m_view(view), m_table(table) { view->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            m_table->setFrame(m_view->bounds());
        // Returning false lets the resize go on to the view itself; only the table's frame is made
        // to follow it.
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
    // The first frame is the view's bounds at this moment. When the stack later resizes the view,
    // the sizer resets the table's frame to the new bounds.
    auto* table = new ui::TableView(view->bounds(), style);
    table->setBackgroundColor(background);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    view->addSubview(table);
    new LearnTableSizer(view, table);
    return table;
}

void ZVLearnTable::showChoice(ui::TableViewCell* cell, const QString& text, bool chosen)
{
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    cell->textLabel()->setText(text);
    cell->setAccessoryView(chosen ? new ui::ImageView(ui::Image::named(QStringLiteral("zarvo_check_green"))) : nullptr);
}

ui::TableView* ZVLearnTable::addChoiceList(ui::ViewController* screen, const QString& title, std::function<void()> cancel,
                                           ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate)
{
    screen->setTitle(title);
    screen->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, std::move(cancel)));
    // The list starts under the title bar, where the phone's automatic inset would put its
    // first row, and fills the rest of the screen.
    ui::TableView* table = addTable(screen, ui::TableViewStyle::Plain, dataSource, delegate);
    table->setTableFooterView(new ui::View());
    table->registerCell(QStringLiteral("cell"), [](const QString& identifier) {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
    });
    return table;
}

ui::Label* ZVLearnTable::addLabel(ui::View* parent, double fontSize, const QString& colour, bool bold)
{
    auto* label = new ui::Label();
    // bold picks the bold system font at the same size. The colour string goes through
    // ZVColorFromHexString, as "#383838" does in showChoice.
    label->setFont(bold ? ui::Font::boldSystemFont(fontSize) : ui::Font::systemFont(fontSize));
    label->setTextColor(ZVColorFromHexString(colour));
    parent->addSubview(label);
    return label;
}
