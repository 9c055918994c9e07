#pragma once
// The ways a user tries a change again after its answer was lost on the way back (the school
// made it): each must leave one record at the school, and the screen must say what it holds.
#include "DevServer.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"

#include <utility>

namespace zvtest {

enum class LostRetry {
    Same,             // the same change, at once
    Changed,          // after changing what the screen shows
    AfterWindow,      // twenty minutes later: the envelope is out of date at the school and on the phone
    SchoolKeepsNone,  // the same change, to a school that keeps no answers and applies a repeat again
};

inline const std::pair<const char*, LostRetry> kRetries[] = {
    {"same retry", LostRetry::Same},
    {"changed retry", LostRetry::Changed},
    {"retry after the window", LostRetry::AfterWindow},
    {"school keeps no answers", LostRetry::SchoolKeepsNone},
};

// What the case needs of the school before the first send.
inline void beforeFirstSend(dev::DevServer& server, LostRetry retry)
{
    server.setKeepsAnswers(retry != LostRetry::SchoolKeepsNone);
}

// What the case needs of time between the lost answer and the retry. The change of the screen,
// for LostRetry::Changed, is the test's own.
inline void beforeRetry(dev::DevServer& server, LostRetry retry)
{
    if (retry == LostRetry::AfterWindow)
        moveClocksAhead(server, 20 * 60 * 1000);
}

} // namespace zvtest
