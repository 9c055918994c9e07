// A field of the account changed after a save whose answer was lost, when the school took that
// save and the app could not learn so at once: the field takes the last value, so the value
// changed since is sent (once), the school holds it, and the screen shows it.
#include "Button.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVAccountInfoViewController.h"
#include "ZVAppRoot.h"
#include "ZVCommonVariable.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVKeyPickerBottomView.h"
#include "ZVLeftMenuViewController.h"
#include "ZVLostChanges.h"
#include "ZVNavigationController.h"
#include "ZVParentsInitViewController.h"
#include "ZVTextField.h"
#include "ZVTextViewViewController.h"
#include "ZVUnansweredRequests.h"
#include "ZVUserModel.h"
#include "model/DevSchoolStore.h"

namespace accountchangedafterlost {

using Loss = zvtest::UnreliableNetwork::Loss;
const QString kInfo = QStringLiteral("member/getUserInfo");

enum class Where { AccountRow, ParentSetUp };

struct Case {
    const char* name;
    Where where;
    QString key;            // the key the save sends
    int row;                // 账户管理's row
    QString first, second;  // saved first (answer lost), and after the change
    QString shownSecond;    // what the screen shows once the change is saved
};

const Case kCases[] = {
    {"signature", Where::AccountRow, QStringLiteral("signature"), 1, QStringLiteral("春风化雨"), QStringLiteral("润物无声"),
     QStringLiteral("润物无声")},
    // Back to the gender held before the lost save.
    {"gender", Where::AccountRow, QStringLiteral("sex"), 2, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("男")},
    {"birthday", Where::AccountRow, QStringLiteral("birthday"), 3, ZVAccountInfoViewController::birthdayMilliseconds(QDate(2015, 1, 1)),
     ZVAccountInfoViewController::birthdayMilliseconds(QDate(2016, 2, 2)), QStringLiteral("2016-02-02")},
    {"parent's set-up", Where::ParentSetUp, QStringLiteral("userName"), -1, QStringLiteral("王芳"), QStringLiteral("王芳芳"),
     QStringLiteral("王芳芳")},
};

class ZVAccountChangedAfterLost : public zvtest::ServerTest {
protected:
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        zvtest::ServerTest::TearDown();
    }
    static QString pathOf(const Case& c)
    {
        return c.where == Where::ParentSetUp ? QStringLiteral("member/parentInit") : QStringLiteral("member/updateUserInfo");
    }
    QString schoolValue(const QString& account, const Case& c)
    {
        QString value;
        server().withState([&](dev::DevState& s) {
            if (const auto held = dev::DevSchoolStore(s).account(account))
                value = (c.where == Where::ParentSetUp ? held->user : held->info).value(c.key).toString();
        });
        return value;
    }
    QString rowShown(ZVAccountInfoViewController* vc, int row)
    {
        ui::TableViewCell* cell = vc->tableView()->cellForRowAtIndexPath({row, 0});
        auto* label = cell ? qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVAccountInfoViewController::kValueTag)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    ZVTextViewViewController* editor() { return nav ? qobject_cast<ZVTextViewViewController*>(nav->topViewController()) : nullptr; }

    // The save of 账户管理's field as the user makes it: the signature's editor (opened unless
    // it still is, after a save not known), the gender sheet, the date sheet.
    void saveRow(ZVAccountInfoViewController* vc, const Case& c, const QString& value)
    {
        if (c.key == u"signature" && editor()) {
            editor()->textView()->setText(value);
        } else {
            h.tap(vc->tableView()->cellForRowAtIndexPath({c.row, 0}));
            h.advance(0.5);
        }
        if (c.key == u"signature") {
            ASSERT_NE(editor(), nullptr);
            editor()->textView()->setText(value);
            ASSERT_TRUE(h.tapBarItem(editor()->navigationItem()->rightBarButtonItem()));
        } else if (c.key == u"sex") {
            ASSERT_TRUE(h.tapAlertAction(value == u"1" ? QStringLiteral("女") : QStringLiteral("男")));
        } else {
            vc->datePicker()->setDate(QDateTime(ZVAccountInfoViewController::birthdayDate(value), QTime(0, 0)));
            h.tap(vc->datePicker()->sureButton());
        }
    }
    void saveName(const QString& name)
    {
        setUp->nameTextField()->setText(QString());
        h.typeText(setUp->nameTextField(), name);
        h.tap(setUp->rightButton());
    }
    void openAccount()
    {
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
        account = new ZVAccountInfoViewController();
        nav->pushViewController(account, false);
    }
    // Saves the case's first value with the save's answer lost after the school took it, and the
    // user's record, read at once to learn what the school holds, unanswered too.
    void saveWithTheAnswerLost(const Case& c)
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(pathOf(c), 1, Loss::CutAfterHead);
        network.cutAnswer(kInfo, 1, Loss::ServerError);
        ASSERT_NO_FATAL_FAILURE(save(c, c.first));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.1);
            return network.answersCut() == 2 && pendingReplies().isEmpty() && (!editor() || !editor()->isSaving());
        }));
    }
    void save(const Case& c, const QString& value)
    {
        if (c.where == Where::ParentSetUp)
            saveName(value);
        else
            saveRow(account, c, value);
    }
    QString draftOf(const Case& c)
    {
        return c.where == Where::ParentSetUp ? ZVParentsInitViewController::draft() : ZVAccountInfoViewController::draftOf(c.key);
    }

    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
    ZVAccountInfoViewController* account = nullptr;
    ZVParentsInitViewController* setUp = nullptr;
};

TEST_F(ZVAccountChangedAfterLost, TheValueChangedSinceIsSentOnceAndShown)
{
    QList<int> roots;
    ZVAppRoot::setHandler([&](int type) { roots.append(type); });
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        roots.clear();
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        const QString who = c.where == Where::ParentSetUp ? QStringLiteral("parent") : QStringLiteral("teacher");
        ASSERT_TRUE(signIn(who));
        account = nullptr;
        setUp = nullptr;
        if (c.where == Where::ParentSetUp) {
            setUp = new ZVParentsInitViewController();
            nav = new ZVNavigationController(setUp);
            h.open(nav);
            ASSERT_TRUE(zvtest::waitUntil([&] { return !setUp->phoneTextField()->text().isEmpty(); }));
        } else {
            // 男, no signature, 1990-06-01 at the school and on the phone.
            const QString birthday = ZVAccountInfoViewController::birthdayMilliseconds(QDate(1990, 6, 1));
            server().withState([&](dev::DevState& s) {
                const dev::DevSchoolStore school(s);
                school.setAccountValue(who, QStringLiteral("info"), QStringLiteral("sex"), QStringLiteral("0"));
                school.setAccountValue(who, QStringLiteral("info"), QStringLiteral("signature"), QString());
                school.setAccountValue(who, QStringLiteral("info"), QStringLiteral("birthday"), birthday);
            });
            const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
            user->sex = QStringLiteral("0");
            user->signature.clear();
            user->birthday = birthday;
            openAccount();
        }
        h.settle();

        ASSERT_NO_FATAL_FAILURE(saveWithTheAnswerLost(c));
        ASSERT_EQ(schoolValue(who, c), c.first);
        EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText())) << h.hudTexts().join(u',').toStdString();
        ASSERT_TRUE(ZVLostChanges::lostOf(draftOf(c)));
        // The toast has gone when the user changes the field.
        h.advance(ZVHUD::maximumToastDuration + 1);
        ASSERT_TRUE(h.hudTexts().isEmpty());

        const int sent = server().requestCount(pathOf(c));
        ASSERT_NO_FATAL_FAILURE(save(c, c.second));
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h.advance(0.05);
            const bool done = c.where == Where::ParentSetUp ? !roots.isEmpty()
                                                             : nav->topViewController() == account && rowShown(account, c.row) == c.shownSecond;
            return done && pendingReplies().isEmpty();
        })) << h.hudTexts().join(u',').toStdString();

        // What the school holds, and what was sent.
        EXPECT_EQ(schoolValue(who, c), c.second);
        EXPECT_EQ(server().requestCount(pathOf(c)), sent + 1) << "the value changed since is sent, once";
        EXPECT_EQ(server().lastRequest(pathOf(c)).keys.value(c.key).toString(), c.second);
        EXPECT_FALSE(ZVLostChanges::lostOf(draftOf(c)));
        // What the screen says, and shows.
        EXPECT_FALSE(h.hudTexts().contains(ZVError::unansweredChangeText()));
        const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
        if (c.where == Where::ParentSetUp) {
            // The school's own word for a set-up taken.
            EXPECT_EQ(h.hudTexts(), QStringList{QStringLiteral("操作成功")});
            EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
            EXPECT_EQ(user->userName, c.second);
            // The home opens, its menu under the name the school holds.
            ZVHome home = shelltest::openHome(h);
            h.settle();
            auto* name = qobject_cast<ui::Label*>(home.menu->profileView()->viewWithTag(2));
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->text().startsWith(c.second)) << name->text().toStdString();
        } else {
            EXPECT_TRUE(h.hudTexts().isEmpty()) << h.hudTexts().join(u',').toStdString();
            EXPECT_EQ(rowShown(account, c.row), c.shownSecond);
            const QString held = c.key == u"signature" ? user->signature : c.key == u"sex" ? user->sex : user->birthday;
            EXPECT_EQ(held, c.second);
        }
        h.advance(ZVHUD::maximumToastDuration + 1);
        nav = nullptr;
    }
}

// The same value saved again after the lost save the school held is not sent again: the field
// is as the user wants it.
TEST_F(ZVAccountChangedAfterLost, TheSameValueAgainIsNotSent)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const Case& c = kCases[0];
    openAccount();
    h.settle();
    ASSERT_NO_FATAL_FAILURE(saveWithTheAnswerLost(c));
    const int sent = server().requestCount(pathOf(c));
    ASSERT_NO_FATAL_FAILURE(save(c, c.first));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.05);
        return nav->topViewController() == account && pendingReplies().isEmpty();
    }));
    EXPECT_EQ(server().requestCount(pathOf(c)), sent);
    EXPECT_EQ(schoolValue(QStringLiteral("teacher"), c), c.first);
    EXPECT_EQ(rowShown(account, c.row), c.first);
}

// The school cannot be asked when the changed value is saved: nothing is sent, the user is told
// so, and the value chosen since is where the field's next save starts (the date sheet opens on
// it); the save after that sends it.
TEST_F(ZVAccountChangedAfterLost, AChangeThatCouldNotBeSentIsWhereTheNextSaveStarts)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const Case& c = kCases[2];
    openAccount();
    h.settle();
    auto network = std::make_unique<zvtest::UnreliableNetwork>(server());
    network->cutAnswer(pathOf(c), 1, Loss::CutAfterHead);
    // The school's record not to be read until the last save: neither by the check after the lost
    // answer, nor by the screen asking again by itself meanwhile, nor by the changed save's.
    network->cutAnswer(kInfo, 1000, Loss::ServerError);
    ASSERT_NO_FATAL_FAILURE(save(c, c.first));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return network->answersCut() >= 2 && pendingReplies().isEmpty();
    }));
    h.advance(ZVHUD::maximumToastDuration + 1);
    const int sent = server().requestCount(pathOf(c));
    const int reads = server().requestCount(kInfo);
    ASSERT_NO_FATAL_FAILURE(save(c, c.second));
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return answeredSince(kInfo, reads) && pendingReplies().isEmpty();
    }));
    EXPECT_EQ(server().requestCount(pathOf(c)), sent);
    EXPECT_TRUE(h.hudTexts().contains(ZVError::unansweredChangeText()));
    EXPECT_EQ(ZVAccountInfoViewController::pendingValue(c.key), c.second);
    network.reset();
    h.tap(account->tableView()->cellForRowAtIndexPath({c.row, 0}));
    h.advance(0.5);
    EXPECT_EQ(account->datePicker()->date().date(), QDate(2016, 2, 2));
    h.tap(account->datePicker()->sureButton());
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h.advance(0.1);
        return rowShown(account, c.row) == c.shownSecond && pendingReplies().isEmpty();
    }));
    EXPECT_EQ(server().requestCount(pathOf(c)), sent + 1);
    EXPECT_EQ(schoolValue(QStringLiteral("teacher"), c), c.second);
}

} // namespace accountchangedafterlost
