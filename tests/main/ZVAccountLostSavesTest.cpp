// Saves of 账户管理 whose answer was lost after the school took them: what the user typed or
// chose is kept for the next save, which asks the school first, and the rows (and the signed-in
// user) show what the school holds once it has answered.
#include "Button.h"
#include "CollectionView.h"
#include "ImagePickerController.h"
#include "Label.h"
#include "LostAnswers.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "PhotoPickerGridController.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVAccountInfoViewController.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVKeptAccountFields.h"
#include "ZVLostChanges.h"
#include "ZVNavigationController.h"
#include "ZVTextViewViewController.h"
#include "ZVUnansweredRequests.h"
#include "ZVUserModel.h"
#include "model/DevSchoolStore.h"

#include <QPointer>

namespace accountlostsavestest {

const QString kUpdate = QStringLiteral("member/updateUserInfo");
const QString kInfo = QStringLiteral("member/getUserInfo");
using Loss = zvtest::UnreliableNetwork::Loss;

struct Field {
    const char* name;
    QString key;
    int row;
    QString first, second;              // saved first, and by a changed retry
    QString shownFirst, shownSecond;    // what the row shows for each
};

const QString kNewYear = QStringLiteral("1420041600000"); // 2015-01-01, the school's midnight

const Field kFields[] = {
    {"signature", QStringLiteral("signature"), 1, QStringLiteral("春风化雨"), QStringLiteral("润物无声"),
     QStringLiteral("春风化雨"), QStringLiteral("润物无声")},
    {"gender", QStringLiteral("sex"), 2, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("女"), QStringLiteral("男")},
    {"birthday", QStringLiteral("birthday"), 3, kNewYear, ZVAccountInfoViewController::birthdayMilliseconds(QDate(2016, 2, 2)),
     QStringLiteral("2015-01-01"), QStringLiteral("2016-02-02")},
};

class ZVAccountLostSaves : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        SetUpValues();
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
        h.settle();
    }
    void SetUpValues()
    {
        // What the school and the signed-in user hold before: 男, no signature, 1990-06-01.
        const QString birthday = ZVAccountInfoViewController::birthdayMilliseconds(QDate(1990, 6, 1));
        server().withState([&](dev::DevState& s) {
            const dev::DevSchoolStore school(s);
            school.setAccountValue(QStringLiteral("teacher"), QStringLiteral("info"), QStringLiteral("sex"), QStringLiteral("0"));
            school.setAccountValue(QStringLiteral("teacher"), QStringLiteral("info"), QStringLiteral("signature"), QString());
            school.setAccountValue(QStringLiteral("teacher"), QStringLiteral("info"), QStringLiteral("birthday"), birthday);
        });
        const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
        user->sex = QStringLiteral("0");
        user->signature.clear();
        user->birthday = birthday;
    }

    ZVAccountInfoViewController* pushAccount()
    {
        auto* vc = new ZVAccountInfoViewController();
        nav->pushViewController(vc, false);
        h.settle();
        return vc;
    }
    QString schoolValue(const QString& key)
    {
        QString value;
        server().withState([&](dev::DevState& s) {
            if (const auto account = dev::DevSchoolStore(s).account(QStringLiteral("teacher")))
                value = account->info.value(key).toString();
        });
        return value;
    }
    QString shown(ZVAccountInfoViewController* vc, int row)
    {
        ui::TableViewCell* cell = vc->tableView()->cellForRowAtIndexPath({row, 0});
        auto* label = cell ? qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString userValue(const QString& key)
    {
        const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
        if (key == u"signature")
            return user->signature;
        return key == u"sex" ? user->sex : user->birthday;
    }
    ZVTextViewViewController* editor() { return qobject_cast<ZVTextViewViewController*>(nav->topViewController()); }
    // Saves the value as the user would: the editor (opened unless it still is), the sheet, the
    // date sheet.
    void save(ZVAccountInfoViewController* vc, const Field& field, const QString& value)
    {
        if (field.key == u"signature" && editor()) {
            editor()->textView()->setText(value);
        } else {
            h.tap(vc->tableView()->cellForRowAtIndexPath({field.row, 0}));
            h.advance(0.5);
        }
        if (field.key == u"signature") {
            ASSERT_NE(editor(), nullptr);
            editor()->textView()->setText(value);
            ASSERT_TRUE(h.tapBarItem(editor()->navigationItem()->rightBarButtonItem()));
        } else if (field.key == u"sex") {
            ASSERT_TRUE(h.tapAlertAction(value == u"1" ? QStringLiteral("女") : QStringLiteral("男")));
        } else {
            ZVKeyPickerBottomView* sheet = vc->datePicker();
            sheet->setDate(QDateTime(ZVAccountInfoViewController::birthdayDate(value), QTime(0, 0)));
            h.tap(sheet->sureButton());
        }
    }
    // Saves the value with its answer lost, and the school's record, read at once, unanswered too.
    void loseSave(ZVAccountInfoViewController* vc, const Field& field, const QString& value)
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kUpdate, 1, Loss::CutAfterHead);
        network.cutAnswer(kInfo, 1, Loss::ServerError);
        ASSERT_NO_FATAL_FAILURE(save(vc, field, value));
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
        h.settle();
    }
    // Until every answer is in and the veils are gone.
    bool quiet()
    {
        return zvtest::waitUntil([&] {
            h.advance(0.1);
            return pendingReplies().isEmpty() && (!editor() || !editor()->isSaving());
        });
    }

    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
};

// The answer to the save lost, and the school's record, read at once, unanswered too: the save
// is not known. Then the user tries again.
TEST_F(ZVAccountLostSaves, TheNextSaveAsksTheSchoolAndTheRowShowsWhatItHolds)
{
    for (const Field& field : kFields) {
        for (const auto& [retryName, retry] : zvtest::kRetries) {
            SCOPED_TRACE(std::string(field.name) + ", " + retryName);
            // Each case starts as a test of its own: no envelope of an earlier case is sent again.
            ZVUnansweredRequests::clear();
            ZVLostChanges::clear();
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            ZVAccountInfoViewController* vc = pushAccount();
            zvtest::beforeFirstSend(server(), retry);
            {
                zvtest::UnreliableNetwork network(server());
                network.cutAnswer(kUpdate, 1, Loss::CutAfterHead);
                network.cutAnswer(kInfo, 1, Loss::ServerError);
                ASSERT_NO_FATAL_FAILURE(save(vc, field, field.first));
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    return network.answersCut() == 2 && pendingReplies().isEmpty();
                }));
                ASSERT_TRUE(quiet());
            }
            EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(schoolValue(field.key), field.first);
            // Nothing the user typed or chose is thrown away.
            if (field.key == u"signature") {
                ASSERT_NE(editor(), nullptr) << "the editor stays";
                EXPECT_EQ(editor()->textView()->text(), field.first);
            }
            EXPECT_EQ(ZVAccountInfoViewController::pendingValue(field.key), field.first);

            zvtest::beforeRetry(server(), retry);
            const QString last = retry == zvtest::LostRetry::Changed ? field.second : field.first;
            const QString lastShown = retry == zvtest::LostRetry::Changed ? field.shownSecond : field.shownFirst;
            if (field.key == u"birthday" && retry != zvtest::LostRetry::Changed) {
                // The date sheet opens on the day chosen, not the one the user had.
                h.tap(vc->tableView()->cellForRowAtIndexPath({field.row, 0}));
                h.advance(0.5);
                EXPECT_EQ(vc->datePicker()->date().date(), QDate(2015, 1, 1));
                h.tap(vc->datePicker()->cancelButton());
                h.advance(0.5);
            }
            ASSERT_NO_FATAL_FAILURE(save(vc, field, last));
            const QString draft = ZVAccountInfoViewController::draftOf(field.key);
            EXPECT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return shown(vc, field.row) == lastShown && !ZVLostChanges::lostOf(draft) && nav->topViewController() == vc
                       && pendingReplies().isEmpty();
            }));
            EXPECT_EQ(schoolValue(field.key), last);
            EXPECT_EQ(userValue(field.key), last);
            EXPECT_EQ(nav->topViewController(), vc) << "the editor goes back once saved";
            EXPECT_EQ(shown(vc, field.row), lastShown);
            EXPECT_FALSE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(field.key)));

            // The school keeps its answers again, and the next case starts from the same values.
            server().setKeepsAnswers(true);
            nav->popToRootViewControllerAnimated(false);
            h.settle();
            SetUpValues();
        }
    }
}

// The signature's save lost, and the user does not try again: 账户管理 shows what the school
// holds as soon as it has answered, at once or, when its record could not be read then, when the
// user comes back to 账户管理.
TEST_F(ZVAccountLostSaves, WithoutARetryTheAccountShowsWhatTheSchoolHolds)
{
    for (const bool readLostToo : {false, true}) {
        SCOPED_TRACE(readLostToo ? "the school's record unanswered too" : "the school's record read at once");
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        QPointer<ZVAccountInfoViewController> vc = pushAccount();
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kUpdate, 1, Loss::CutAfterHead);
            if (readLostToo)
                network.cutAnswer(kInfo, 1, Loss::ServerError);
            const Field& signature = kFields[0];
            ASSERT_NO_FATAL_FAILURE(save(vc, signature, signature.first));
            ASSERT_TRUE(quiet());
        }
        EXPECT_EQ(schoolValue(QStringLiteral("signature")), kFields[0].first);
        if (readLostToo) {
            // Not known yet: the editor keeps the text; the user leaves it, and 账户管理.
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            nav->popToRootViewControllerAnimated(false);
            h.settle();
            ASSERT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return vc.isNull();
            }));
            vc = pushAccount();
            // 账户管理 asks the school again on its own.
            EXPECT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return shown(vc, 1) == kFields[0].first && pendingReplies().isEmpty();
            }));
        } else {
            EXPECT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return nav->topViewController() == vc.data() && pendingReplies().isEmpty();
            })) << "held at the school: saved, and the editor goes back";
        }
        EXPECT_EQ(shown(vc, 1), kFields[0].first);
        EXPECT_EQ(userValue(QStringLiteral("signature")), kFields[0].first);
        EXPECT_FALSE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(QStringLiteral("signature"))));
        nav->popToRootViewControllerAnimated(false);
        h.settle();
        SetUpValues();
    }
}

// The gender's or the birthday's save lost, and the school's record not to be read then: the row
// keeps what it showed, and the user stays on 账户管理. Once the school answers again, the screen
// asks by itself a while later: the row shows what the school holds, without leaving.
TEST_F(ZVAccountLostSaves, ARowShowsWhatTheSchoolHoldsOnceItCanBeAskedWithoutLeaving)
{
    for (const Field& field : {kFields[1], kFields[2]}) {
        SCOPED_TRACE(field.name);
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        ZVAccountInfoViewController* vc = pushAccount();
        const QString before = shown(vc, field.row);
        ASSERT_NO_FATAL_FAILURE(loseSave(vc, field, field.first));
        EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        EXPECT_EQ(schoolValue(field.key), field.first);
        EXPECT_EQ(shown(vc, field.row), before) << "not known yet";
        const int reads = server().requestCount(kInfo);
        const int saves = server().requestCount(kUpdate);
        h.advance(ZVKeptAccountFields::kLostRetryDelay);
        EXPECT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return answeredSince(kInfo, reads) && pendingReplies().isEmpty();
        }));
        h.settle();
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(shown(vc, field.row), field.shownFirst);
        EXPECT_EQ(userValue(field.key), field.first);
        EXPECT_FALSE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(field.key)));
        EXPECT_EQ(server().requestCount(kUpdate), saves) << "nothing is sent again";
        // Settled: the school is not asked again.
        const int settled = server().requestCount(kInfo);
        h.advance(ZVKeptAccountFields::kLostRetryDelay * 2);
        EXPECT_EQ(server().requestCount(kInfo), settled);
        nav->popToRootViewControllerAnimated(false);
        h.settle();
        SetUpValues();
    }
}

// A save lost, the school's record not to be read then, and the app closed and started again: the
// lost save is kept in the app's database. The school's record is not to be read as 账户管理 opens
// again either; then the user saves the field, unchanged or changed. The school is asked first: it
// holds the lost save, so the same value is not sent again and a changed one is sent once; the row
// shows what the school holds.
TEST_F(ZVAccountLostSaves, AfterARestartTheNextSaveAsksTheSchoolFirst)
{
    const zvtest::AppDatabase database;
    ASSERT_TRUE(database.isOpen());
    for (const Field& field : kFields) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(field.name) + (changed ? ", changed" : ", the same"));
            ZVUnansweredRequests::clear();
            ZVLostChanges::clear();
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            ZVAccountInfoViewController* vc = pushAccount();
            ASSERT_NO_FATAL_FAILURE(loseSave(vc, field, field.first));
            EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(schoolValue(field.key), field.first);
            h.open(new ui::ViewController());
            h.settle();
            ASSERT_TRUE(zvtest::restartApp(QStringLiteral("teacher")));
            nav = new ZVNavigationController(new ui::ViewController());
            h.open(nav);
            h.settle();
            ASSERT_TRUE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(field.key))) << "kept across the restart";
            {
                zvtest::UnreliableNetwork network(server());
                network.cutAnswer(kInfo, 1, Loss::ServerError);
                vc = pushAccount();
                // 账户管理 asks as it comes into view, unanswered.
                ASSERT_TRUE(zvtest::waitUntil([&] {
                    h.advance(0.1);
                    return network.answersCut() == 1 && pendingReplies().isEmpty();
                }));
                h.settle();
            }
            const QString last = changed ? field.second : field.first;
            const int saves = server().requestCount(kUpdate);
            const int reads = server().requestCount(kInfo);
            ASSERT_NO_FATAL_FAILURE(save(vc, field, last));
            EXPECT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return answeredSince(kInfo, reads) && nav->topViewController() == vc && pendingReplies().isEmpty();
            }));
            h.settle();
            EXPECT_EQ(server().requestCount(kUpdate), saves + (changed ? 1 : 0));
            EXPECT_EQ(schoolValue(field.key), last);
            EXPECT_EQ(shown(vc, field.row), changed ? field.shownSecond : field.shownFirst);
            EXPECT_FALSE(ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(field.key)));
            nav->popToRootViewControllerAnimated(false);
            h.settle();
            SetUpValues();
        }
    }
}

// The avatar's change of the record lost (the picture itself reached the avatar server): the
// user's record at the school, read at once, holds the new picture, which becomes the user's
// avatar and is announced as on an answer.
TEST_F(ZVAccountLostSaves, ALostAvatarChangeTheSchoolMadeIsTheUsersAvatar)
{
    zvtest::usePhotoLibraryWithOnePicture(48, 32, 0x1e8cdc);
    ZVLostChanges::clear();
    const QString before = ZVCommonVariable::sharedZVCommonVariable().user()->userHead;
    int announced = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("ZVUserHeadChange"),
                                                              [&](const platform::Notification&) { ++announced; });
    ZVAccountInfoViewController* vc = pushAccount();
    ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kUpdate, 1, Loss::NoState);
    h.tap(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    h.advance(0.5);
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("选择相册")));
    h.advance(0.5);
    auto* picker = qobject_cast<ui::ImagePickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(h.tap(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return network.answersCut() == 1 && pendingReplies().isEmpty() && announced > 0;
    }, 30000));
    const QString head = ZVCommonVariable::sharedZVCommonVariable().user()->userHead;
    EXPECT_NE(head, before);
    EXPECT_TRUE(head.contains(server().lastRequest(kUpdate).keys.value(QStringLiteral("userHead")).toString()));
    EXPECT_FALSE(h.hudTexts().contains(ZVError::unansweredChangeText()));
    EXPECT_EQ(ZVLostChanges::count(), 0);
}

} // namespace accountlostsavestest
