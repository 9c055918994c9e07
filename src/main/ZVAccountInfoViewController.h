#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"
#include "ZVKeyPickerBottomView.h"

#include <QImage>
#include <QStringList>
#include <QTimeZone>

namespace ui {
class TableView;
} // namespace ui
class ActionSheetManager;
class ZVSampleUploadProgressView;

// "账户管理": the signed-in user's avatar, signature, gender and birthday, each change sent
// alone and applied to the signed-in user once the server took it.
class ZVAccountInfoViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate,
                                    public ECKeyPickerBottomViewDelegate {
    Q_OBJECT
public:
    static constexpr int kValueTag = 23;
    // The avatar's reload waits this long after the server took it.
    static constexpr double kHeadChangeDelay = 0.25;

    ui::TableView* tableView();
    ZVKeyPickerBottomView* datePicker();
    ZVSampleUploadProgressView* requestView();
    QStringList titleArray() const { return m_titleArray; }
    bool isFirst() const { return m_first; }
    QImage iconImage() const { return m_iconImage; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void requestWithKey(const QString& key, const QString& value);
    void changePhoto(bool camera);
    void chooseSexAction();
    // What the gender row shows for the stored value.
    static QString sexText(const QString& sex);
    // The value a choice sends ("0" male, "1" female), or nothing when it is what is stored.
    static QString sexToSend(const QString& stored, bool female);
    static QString stringWithString(const QString& milliseconds);
    static QDateTime dateString(const QString& milliseconds);
    // The birthday's calendar day, and the milliseconds the school keeps for a day.
    static QDate birthdayDate(const QString& milliseconds);
    static QString birthdayMilliseconds(QDate date);
    static QTimeZone birthdayZone();

    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_titleArray.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override { return indexPath.row == 0 ? 80 : 50; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 20; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void pickerBottomView(ZVKeyPickerBottomView* view, const QVariantList& withUserInfo) override;

private:
    void uploadIcon(const QImage& image);

    ui::TableView* m_tableView = nullptr;
    QPointer<ZVKeyPickerBottomView> m_datePicker;
    QPointer<ZVSampleUploadProgressView> m_requestView;
    ActionSheetManager* m_actionSheet = nullptr;
    QStringList m_titleArray;
    QImage m_iconImage;
    bool m_first = true;
};
