#pragma once
// What the homework tests of a change whose answer is lost share: the change taken by the school
// with its answer lost, and the question the app asks at once to learn whether it was taken
// failing too, so that the teacher is left with "网络异常，可放心重试"; and the roads back to the send
// of a correction screen.
#include "DevServer.h"
#include "LostAnswers.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "UnreliableNetwork.h"

#include <functional>
#include <gtest/gtest.h>

namespace zvtest {

// `send` sends the change on `path`; the school takes it, and the answer is lost as `loss` says,
// as is the answer to the first request on `check`. Returns once `checked` holds (the check's
// answer is in: a count the caller took before sending).
inline void loseWithItsCheck(dev::DevServer& server, const QString& path, const QString& check, const std::function<void()>& send,
                             const std::function<bool()>& checked,
                             UnreliableNetwork::Loss loss = UnreliableNetwork::Loss::CutAfterHead)
{
    UnreliableNetwork network(server);
    network.cutAnswer(path, 1, loss);
    network.cutAnswer(check, 1, UnreliableNetwork::Loss::ServerError);
    send();
    ASSERT_TRUE(waitUntil(checked));
}

// The app closed with the screens of `h` and started again, `account` signing in anew; the
// window shows nothing yet. The test opened the app's database first (openAppDatabase).
inline void restartWithoutScreens(ScreenHarness& h, const QString& account = QStringLiteral("teacher"))
{
    h.open(new ui::ViewController());
    h.settle();
    ASSERT_TRUE(restartApp(account));
}

// How the teacher comes back to a correction screen's send after a lost correction.
enum class CorrectionRoad {
    SameScreen,      // at once, on the screen still open
    AnotherOpening,  // the screen left and opened again
    AfterWindow,     // twenty minutes later, the envelope out of date
    AfterRestart,    // the app closed and started again, the screen opened anew
};

struct CorrectionRetry {
    const char* name;
    CorrectionRoad road;
    bool changed;  // the form changed before the send
};

inline const CorrectionRetry kCorrectionRetries[] = {
    {"changed on the same screen", CorrectionRoad::SameScreen, true},
    {"changed on another opening", CorrectionRoad::AnotherOpening, true},
    {"changed after the window", CorrectionRoad::AfterWindow, true},
    {"the same on another opening", CorrectionRoad::AnotherOpening, false},
    {"changed after a restart", CorrectionRoad::AfterRestart, true},
    {"the same after a restart", CorrectionRoad::AfterRestart, false},
};

} // namespace zvtest
