#pragma once
#include "IndexPath.h"
#include "ScrollViewDelegate.h"
#include "TableViewCell.h"

namespace ui {

class TableView;

// What a table asks of and tells its delegate; every method is optional. A height method that
// keeps its default (a negative answer) leaves the table's own height for that part.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView*, const IndexPath&) { return -1; }
    virtual double heightForHeaderInSection(TableView*, int) { return -1; }
    virtual double heightForFooterInSection(TableView*, int) { return -1; }
    // Views the table shows (and holds while they show); nullptr: a plain title or nothing.
    virtual View* viewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual View* viewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView*, TableViewCell*, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView*, const IndexPath&) { return true; }
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return QStringLiteral("删除");
    }
};

} // namespace ui
