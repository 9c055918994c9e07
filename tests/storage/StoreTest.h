#pragma once
#include "Dispatch.h"
#include "TestSupport.h"
#include "ZVCommonVariable.h"
#include "ZVCoreData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// A test with the local database set up in the test's fresh documents folder, closed again
// after the test once background work has come back.
class StoreTest : public ::testing::Test {
protected:
    static QString storeFileName() { return QStringLiteral("Zarvo.xcdatamodeld"); }
    static QString storePath() { return QDir(ZVCoreData::applicationDocumentsDirectory()).filePath(storeFileName()); }

    void SetUp() override { ASSERT_TRUE(setUpStore()); }
    void TearDown() override
    {
        settle();
        ZVCoreData::instance().close();
    }

    static bool setUpStore() { return ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), storeFileName()); }
    static void reopenStore()
    {
        settle();
        ZVCoreData::instance().close();
        ASSERT_TRUE(setUpStore());
    }
    // Lets every background fetch finish and its answer arrive on the main thread.
    static void settle()
    {
        platform::dispatch::waitForGlobal();
        zvtest::processEvents();
    }
    static void signInAs(const QString& userId)
    {
        auto user = std::make_shared<ZVUserModel>();
        user->userId = userId;
        ZVCommonVariable::sharedZVCommonVariable().setUser(user);
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
