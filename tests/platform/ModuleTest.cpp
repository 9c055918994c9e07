// The modules loaded on first use: found by full path from the program's own folder (or the
// ZARVO_MODULE_DIR setting), never through the library search path, and a missing one named by
// the file looked for.
#include "TestSupport.h"

#include "Module.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace moduletest {

using platform::Module;

// Collects the warnings given while it lives.
class Warnings {
public:
    Warnings()
    {
        s_seen.clear();
        s_previous = qInstallMessageHandler(&Warnings::handle);
    }
    ~Warnings() { qInstallMessageHandler(s_previous); }
    QStringList seen() const { return s_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            s_seen << text;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_seen;
};

class ModuleLoading : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("ZARVO_MODULE_DIR"); }
};

// Every module the program installs loads, with its entry point, from the build's module folder
// (found from this test program's own folder) and under the sanitizers too.
TEST_F(ModuleLoading, EveryInstalledModuleLoadsFromTheFolderBesideTheProgram)
{
    qunsetenv("ZARVO_MODULE_DIR");
    const QString folder = Module::moduleFolder();
    EXPECT_TRUE(QFileInfo(folder).isAbsolute()) << folder.toStdString();
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("modules"));
    for (const auto what : {Module::Entry::MediaBackend, Module::Entry::SpeechRecogniser, Module::Entry::SpeechUnpack,
                            Module::Entry::WebContent, Module::Entry::PdfContent})
        EXPECT_NE(Module::entry(what), nullptr) << int(what);
    EXPECT_NE(Module::entry("libzarvo_video.so", "zarvoExportToMP4"), nullptr);
    EXPECT_EQ(Module::pathOf("libzarvo_media.so"), folder + QStringLiteral("/libzarvo_media.so"));
}

// The setting wins, and a module missing there is not looked for anywhere else (the build's
// folder is in this program's library path): the warning names the file it looked for.
TEST_F(ModuleLoading, TheSettingNamesTheFolderAndAMissingModuleNamesTheFileLookedFor)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    qputenv("ZARVO_MODULE_DIR", QFile::encodeName(empty.path()));
    EXPECT_EQ(Module::moduleFolder(), QDir(empty.path()).absolutePath());
    {
        Warnings warnings;
        EXPECT_EQ(Module::entry("libzarvo_video.so", "zarvoExportToMP4"), nullptr);
        const QString expected = QDir(empty.path()).absolutePath() + QStringLiteral("/libzarvo_video.so");
        ASSERT_EQ(warnings.seen().size(), 1);
        EXPECT_TRUE(warnings.seen().first().contains(expected)) << warnings.seen().first().toStdString();
    }
    qunsetenv("ZARVO_MODULE_DIR");
    {
        Warnings warnings;
        EXPECT_EQ(Module::entry("libzarvo_nothing.so", "anything"), nullptr);
        ASSERT_EQ(warnings.seen().size(), 1);
        EXPECT_TRUE(warnings.seen().first().contains(Module::moduleFolder() + QStringLiteral("/libzarvo_nothing.so")))
            << warnings.seen().first().toStdString();
    }
}

} // namespace moduletest
