#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"
#include "ZVKeptAccountFields.h"
#include "ZVKeyPickerBottomView.h"
#include "ZVLostChanges.h"

#include <QImage>
#include <QStringList>
#include <QTimeZone>

namespace ui {
class TableView;
} // namespace ui
class ActionSheetManager;
class ZVSampleUploadProgressView;

// "账户管理": the signed-in user's avatar, signature, gender and birthday, each change sent
// alone and applied to the signed-in user once the server took it. A change whose answer was
// lost is kept under the field's draft and the school's record of the user is read at once: the
// signed-in user and the rows take what the school holds, and the value sent waits for the next
// save of the field (the signature's editor opens with it) until the school is found to hold it.
// While the school cannot be asked, the screen asks again as it comes into view and a while later
// in view (ZVKeptAccountFields), and the rows show what it holds once it can.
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

    // What became of a change: taken (or found at the school after its answer was lost),
    // refused, or not known (its answer lost, and the school not found to hold it).
    enum class Outcome { Saved, Refused, Unsettled };
    void requestWithKey(const QString& key, const QString& value, std::function<void(Outcome)> done = {});
    // The fields of the account a save changes, by the key it sends.
    static QStringList fieldKeys();
    // The draft of a field of the signed-in user's account, under which its lost save is kept;
    // also of the phone ("mobile") and the e-mail address ("email") that 账户安全's screens set.
    static QString draftOf(const QString& key);
    // What the field's next save starts from: the value of its lost save while one is kept, else
    // what the signed-in user's record holds.
    static QString pendingValue(const QString& key);
    // Reads the user's record at the school: the signed-in user takes it, and is told whether it
    // holds the lost save's value in the field (the avatar: the picture of that file key).
    static ZVLostChanges::Ask askHolds(const QString& key);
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
    void reloadRows();

    ui::TableView* m_tableView = nullptr;
    QPointer<ZVKeyPickerBottomView> m_datePicker;
    QPointer<ZVSampleUploadProgressView> m_requestView;
    ActionSheetManager* m_actionSheet = nullptr;
    QStringList m_titleArray;
    QImage m_iconImage;
    bool m_first = true;
    // Asks the school again about the fields whose save is still not known, and shows what it holds.
    ZVKeptAccountFields m_kept{this, [this] { reloadRows(); }};
};
