#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVCloudTeachRoad.h"
#include "ZVContentLoad.h"
#include "ZVSetTextbookModel.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
}

// "设置科目与教材": the teacher's subject-and-textbook pairs, with adding, editing, deleting and
// making one the main pair. It opens the teacher's first-time set-up (the list waits for the
// first pair, then "下一步" leads to the classes), and it is the textbook choice of the lesson
// picker and the resource home, where each row's choose button hands its pair back.
class ZVSiftCourseAndTextbookViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
    // The shell sets it by name when it opens the first-time set-up.
    Q_PROPERTY(bool isInitCourseAndTextbook READ isInitCourseAndTextbook WRITE setIsInitCourseAndTextbook)
public:
    static constexpr int kMainTagBase = 1000;
    static constexpr int kEditTagBase = 2000;
    static constexpr int kSiftTagBase = 3000;
    static constexpr double kAddBarHeight = 50;

    ZVSiftCourseAndTextbookViewController();
    ~ZVSiftCourseAndTextbookViewController() override;

    // Set by the opener before the view loads.
    bool isInitCourseAndTextbook() const { return m_isInitCourseAndTextbook; }
    void setIsInitCourseAndTextbook(bool on) { m_isInitCourseAndTextbook = on; }
    QString oldTextbookId() const { return m_oldTextbookId; }
    void setOldTextbookId(const QString& id) { m_oldTextbookId = id; }
    const ZVCloudTeachRoad::TextbookBlock& siftTextbookBlock() const { return m_siftTextbookBlock; }
    void setSiftTextbookBlock(ZVCloudTeachRoad::TextbookBlock block) { m_siftTextbookBlock = std::move(block); }

    void viewDidLoad() override;

    void didClickButtonForAddCourseAndTextbook();
    void didClickButtonForSetMainCourse(ui::Button* button);
    void didClickButtonForEdit(ui::Button* button);
    void didClickButtonForSiftTextbook(ui::Button* button);
    void didClickButtonForNextStep();

    bool isFirstLoad() const { return m_isFirstLoad; }
    QString isMain() const { return m_isMain; }
    QString bookIdStr() const { return m_bookIdStr; }
    const QList<std::shared_ptr<ZVSetTextbookModel>>& arrayForRequestData() const { return m_arrayForRequestData; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::View* defaultView() const { return m_defaultView; }
    ui::Button* addButton() const { return m_addButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_arrayForRequestData.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 148; }

    void requestList();
    void requestListLater();
    std::shared_ptr<ZVSetTextbookModel> pairForButton(ui::Button* button, int base) const;

    bool m_isInitCourseAndTextbook = false;
    bool m_isFirstLoad = false;
    QString m_oldTextbookId = QStringLiteral("");
    ZVCloudTeachRoad::TextbookBlock m_siftTextbookBlock;
    QString m_bookIdStr = QStringLiteral("");
    QString m_isMain = QStringLiteral("0");
    QList<std::shared_ptr<ZVSetTextbookModel>> m_arrayForRequestData;
    ui::TableView* m_mainTableView = nullptr;
    ui::View* m_defaultView = nullptr;
    ui::Button* m_addButton = nullptr;
    ZVContentLoad m_load;
};
