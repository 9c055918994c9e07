#pragma once
#include "ImageView.h"
#include "RefCounted.h"

#include <QFont>
#include <QList>

namespace ui {
class Button;
}

class ColumnTab;

// The methods are named by the piece that tells them apart, as the table's data source is.
class ColumnTabDataSource {
public:
    virtual ~ColumnTabDataSource() = default;
    virtual qint64 numberOfTabsInColumnTab(ColumnTab* columnTab) = 0;
    virtual QString titleForTabAtIndex(ColumnTab* columnTab, qint64 index) = 0;
};

class ColumnTabDelegate {
public:
    virtual ~ColumnTabDelegate() = default;
    virtual void didSelectedTabAtIndex(ColumnTab* columnTab, qint64 index) = 0;
};

// A row of equal-width title tabs with a sliding underline. The first layout pass that finds
// tabs in the data source builds them and selects the first, which tells the delegate.
class ColumnTab : public ui::ImageView {
    Q_OBJECT
public:
    ColumnTab(const ui::Rect& frame, double moveHeight, QWidget* parent = nullptr);

    qint64 selectedIndex() const { return m_selectedIndex; }
    ColumnTabDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(ColumnTabDataSource* dataSource) { m_dataSource = dataSource; }
    ColumnTabDelegate* delegate() const { return m_delegate; }
    void setDelegate(ColumnTabDelegate* delegate) { m_delegate = delegate; }
    // The underline; the opener gives it its image.
    ui::ImageView* mover() const { return m_mover; }
    QFont font() const { return m_font; }
    // Also restyles the titles already built; the underline widths measured stay as they are.
    void setFont(const QFont& font);
    const QList<ui::Button*>& buttons() const { return m_buttons; }
    const QList<ui::Rect>& sizes() const { return m_sizes; }
    double moveHeight() const { return m_moveHeight; }
    qint64 itemNumber() const { return m_itemNumber; }

    void reloadData();
    // Selects the tab as a tap on it does, the delegate's call included.
    void selectTabAtIndex(qint64 index);

    void layoutSubviews() override;

private:
    void clearTabs();
    QColor selectedTitleColor() const;

    qint64 m_selectedIndex = 0;
    ColumnTabDataSource* m_dataSource = nullptr;
    ColumnTabDelegate* m_delegate = nullptr;
    ui::Strong<ui::ImageView> m_mover;
    QFont m_font;
    QList<ui::Button*> m_buttons;
    QList<ui::Rect> m_sizes;
    double m_moveHeight = 0;
    qint64 m_itemNumber = 0;
};
