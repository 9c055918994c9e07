// 快速批改 in a real window, behind a network that loses the school's answers: a correction (A,
// "都很认真") whose answer and the question after it are lost, then changed (B, "，继续加油") and
// sent again. The school holds the first; the teacher is told so and that this one was not sent,
// the form stays as typed, and at each step the window shows what a fresh paint draws.
#include "RealWindow.h"

#include "Button.h"
#include "Keyboard.h"
#include "SchoolWrites.h"
#include "TextView.h"
#include "UnreliableNetwork.h"
#include "ZVError.h"
#include "ZVQuickCheckWorkViewController.h"

namespace {

using windowtest::OwnWindow;

const QString kQuick = QStringLiteral("workManager/quicklyCorrect");
const QString kStatus = QStringLiteral("workManager/getWorkFinishStatus");

class QuickCorrectionWindow : public OwnWindow {
protected:
    void type(const QString& text)
    {
        tap(quick->textView());
        frames(platform::Keyboard::animationDuration + 0.1);
        h->typeText(quick->textView(), text);
        frames(0.2);
    }
    // 提交, once the question asked about a lost correction has been answered.
    void submit()
    {
        const int asked = server().requestCount(kStatus);
        tap(quick->rightButton());
        ASSERT_TRUE(waitUntil([&] { return answeredSince(kStatus, asked) && pendingReplies().isEmpty(); }));
        frames(ui::HUDView::animationDuration + 0.1);
    }

    ZVQuickCheckWorkViewController* quick = nullptr;
};

TEST_F(QuickCorrectionWindow, ACorrectionChangedAfterALostOneIsToldAndTheFormKept)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QString notHeld = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE work_id = '9001'"
                                           " AND (corrected = 0 OR score <> '1' OR correction <> '都很认真')");
    // Every hand-in of 9001 still to correct, so that the correction reaches them all.
    server().withState([](dev::DevState& s) {
        dev::Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 0, score = '', correction = '' WHERE work_id = '9001'"));
    });
    ASSERT_NO_FATAL_FAILURE(openOwnWindow({375, 667}, new ui::ViewController(), true));
    quick = new ZVQuickCheckWorkViewController();
    quick->setWorkId(QStringLiteral("9001"));
    quick->setWorkType(QStringLiteral("4"));
    nav->pushViewController(quick, false);
    frames(0.5);
    tap(quick->gradeButton(0));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("都很认真")));
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kQuick, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kStatus, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        ASSERT_NO_FATAL_FAILURE(submit());
    }
    EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    EXPECT_EQ(zvtest::rowCount(server(), notHeld), 0);
    expectFresh(QStringLiteral("lost"));
    frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);

    tap(quick->gradeButton(1));
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("，继续加油")));
    const int sent = server().requestCount(kQuick);
    ASSERT_NO_FATAL_FAILURE(submit());
    EXPECT_EQ(h->hudText(), QStringLiteral("学校已收到上次的批改（等级A，评语“都很认真”），这次的修改未发送"));
    EXPECT_EQ(server().requestCount(kQuick), sent) << "nothing sent";
    EXPECT_EQ(zvtest::rowCount(server(), notHeld), 0);
    EXPECT_EQ(nav->topViewController(), quick);
    EXPECT_EQ(quick->textView()->text(), QStringLiteral("都很认真，继续加油"));
    EXPECT_TRUE(quick->gradeButton(1)->isSelected());
    expectFresh(QStringLiteral("told, the form kept"));
    frames(ZVHUD::maximumToastDuration + ui::HUDView::animationDuration);
    expectFresh(QStringLiteral("the form kept"));
}

} // namespace
