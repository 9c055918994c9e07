#pragma once
#include "BarButtonItem.h"
#include "RefCounted.h"

#include <QList>
#include <QObject>

namespace ui {

class View;

// What a screen shows in the navigation bar while it is on top: title or title view, left
// and right items, and whether the back item is hidden.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    View* titleView() const { return m_titleView; }
    void setTitleView(View* view);
    BarButtonItem* leftBarButtonItem() const { return m_left.isEmpty() ? nullptr : m_left.first().get(); }
    void setLeftBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    BarButtonItem* rightBarButtonItem() const { return m_right.isEmpty() ? nullptr : m_right.first().get(); }
    void setRightBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hide);

signals:
    void changed();

private:
    QString m_title;
    Strong<View> m_titleView;
    QList<Strong<BarButtonItem>> m_left;
    QList<Strong<BarButtonItem>> m_right;
    bool m_hidesBack = false;
};

} // namespace ui
