// Handler files register their paths at start-up; a path registered twice would be answered by
// whichever file happened to register last.
#include "DevServer.h"
#include "DevWarningCollector.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using devwire::WarningCollector;

// Only ever registered, never called here, so its body does not matter to these tests.
dev::DevResponse answer(const dev::DevRequest&, dev::DevState&) { return dev::DevResponse::ok(); }

} // namespace

TEST(DevServerRegistration, EveryHandlerFileAnswersPathsOfItsOwn)
{
    // Made before the server so that warnings raised while the constructor registers every handler
    // file's paths are caught.
    WarningCollector log;
    dev::DevServer server;
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join(u'\n').toStdString();
}

TEST(DevServerRegistration, ARepeatedPathIsReported)
{
    dev::DevServer server;
    // Each path is one the server already registered at construction, whether as an envelope, raw
    // or GET handler, so registering it again must warn once.
    const struct {
        const char* what;
        std::function<void()> registerAgain;
    } cases[] = {
        {"envelope path", [&] { server.registerHandler(QStringLiteral("system/login"), answer); }},
        {"raw path over an envelope path", [&] { server.registerRawHandler(QStringLiteral("member/GetClasses"), answer); }},
        {"envelope path over a raw path", [&] { server.registerHandler(QStringLiteral("block/init"), answer); }},
        {"GET prefix", [&] { server.registerGetHandler(QStringLiteral("uploads/"), answer); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh collector per case, so each case counts only its own warning.
        WarningCollector log;
        c.registerAgain();
        ASSERT_EQ(log.warnings().size(), 1);
        EXPECT_TRUE(log.warnings()[0].contains(u"registered twice"));
    }
    // A path never registered before warns nothing, so the warning comes from the repeat and not
    // from registering after start-up.
    WarningCollector log;
    server.registerHandler(QStringLiteral("test/new-path"), answer);
    EXPECT_TRUE(log.warnings().isEmpty());
}
