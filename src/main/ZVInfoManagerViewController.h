#pragma once
#include "PhotoPickerController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

#include <QImage>
#include <QList>
#include <QStringList>

// "信息管理": the school's badge and fields, over sample values. The badge comes from the photo
// library; each field is edited in the text editor and the row shows what was saved.
class ZVInfoManagerViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::PhotoPickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kBadgeTag = 41;

    ZVInfoManagerViewController();

    ui::TableView* tableView() const { return m_tableView; }
    // The fields below the badge, the editor's title of each and the value shown.
    static QStringList fieldTitles();
    static QString editorTitle(int field);
    QString valueAt(int field) const { return m_values.value(field); }
    QImage badge() const { return m_badge; }

    void viewDidLoad() override;

    int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override { return indexPath.section == 0 ? 68 : 50; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    void didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;

private:
    void chooseBadge();
    void editField(int field);

    ui::TableView* m_tableView = nullptr;
    QStringList m_values;
    QImage m_badge;
};
