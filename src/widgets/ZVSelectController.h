#pragma once
#include "RefCounted.h"
#include "TableView.h"

#include <QObject>
#include <QStringList>

class ZVSelectController;

class ZVSelectControllerDelegate {
public:
    virtual ~ZVSelectControllerDelegate() = default;
    virtual void didSelectRowAtIndex(ZVSelectController* controller, qint64 index) { (void)controller; (void)index; }
};

// A plain list of titles, 40 points a row, that drop-down choosers show under their title
// bar. It reports the tapped row and leaves hiding and deselecting to its opener.
class ZVSelectController : public QObject, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double rowHeight = 40;
    static inline const QString reuseIdentifier = QStringLiteral("reuse");

    explicit ZVSelectController(QObject* parent = nullptr);
    ~ZVSelectController() override;

    ZVSelectControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVSelectControllerDelegate* delegate) { m_delegate = delegate; }
    // The list; the opener places it.
    ui::TableView* view() const { return m_tableView; }
    void reloadDatas(const QStringList& titles);
    const QStringList& datas() const { return m_datas; }

private:
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return rowHeight; }
    void didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;

    ZVSelectControllerDelegate* m_delegate = nullptr;
    ui::Strong<ui::TableView> m_tableView;
    QStringList m_datas;
};
