#pragma once
// The notification tests keep the outbox in the test's fresh documents folder: the store is set up
// before each test and closed after it once background work has come back.
#include "Dispatch.h"
#include "TestSupport.h"
#include "ZVCoreData.h"

#include <gtest/gtest.h>

namespace notificationtest {

inline bool openStore() { return ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld")); }

// Lets every background fetch finish and its answer arrive on the main thread.
inline void settleStore()
{
    platform::dispatch::waitForGlobal();
    zvtest::processEvents();
}

inline void closeStore()
{
    settleStore();
    ZVCoreData::instance().close();
}

} // namespace notificationtest
