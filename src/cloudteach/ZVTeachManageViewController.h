#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVClassModel.h"
#include "ZVContentLoad.h"
#include "ZVSubjectModel.h"

#include <QList>
#include <memory>

// "授课管理" of the teacher's my-info: the subjects and the classes the teacher teaches, as the
// server lists them, the class row leading to the class set-up. Every appearance after the
// first asks again, so a class changed there shows on the way back. The rows wait for the
// school's first answer ("未绑定" before it would be a claim); a first load that fails says why
// in their place and offers another try.
class ZVTeachManageViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kValueTag = 23;

    ZVTeachManageViewController();
    ~ZVTeachManageViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void getData();

    ui::TableView* tabelView();
    const QList<std::shared_ptr<ZVClassModel>>& classes() const { return m_classes; }
    const QList<std::shared_ptr<ZVSubjectModel>>& courses() const { return m_courses; }
    bool isFirst() const { return m_first; }
    // The value text of a row, "未绑定" when there is nothing to join.
    QString valueTextForRow(int row) const;
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return m_load.hasShown() ? 2 : 0; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    ui::TableView* m_tabelView = nullptr;
    QList<std::shared_ptr<ZVClassModel>> m_classes;
    QList<std::shared_ptr<ZVSubjectModel>> m_courses;
    bool m_first = true;
    ZVContentLoad m_load;
};
