// The office converter's gate, in a program of its own (zvtest::gateProbe): what no document can
// make the suite ask for, and the gate must refuse all the same. The documents' roads to it are
// tested through the app's converter (ZVCloudWorkDocumentTest).
#include "TestDocuments.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A name the kernel finds but that cannot be resolved to a folder is refused, whatever it leads to
// (a file deleted while held open outside every allowed folder, whose living twin is refused, a
// pipe, a socket, a link leading nowhere, a path through a deleted folder's link to the folder it
// was in); a name that is not there keeps the kernel's own answer, and a file of an allowed
// folder opens.
TEST(ConverterGate, RefusesANameThatIsThereButCannotBeResolvedAndLeavesAMissingOneToTheKernel)
{
    QTemporaryDir dir;
    const QString allowed = dir.filePath(QStringLiteral("allowed"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(allowed));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/gone")));
    ASSERT_TRUE(putFile(outside + QStringLiteral("/deleted"), "秘密"));
    ASSERT_TRUE(putFile(outside + QStringLiteral("/living"), "秘密"));
    ASSERT_TRUE(putFile(allowed + QStringLiteral("/own"), "mine"));
    ASSERT_TRUE(QFile::link(allowed + QStringLiteral("/none"), allowed + QStringLiteral("/nowhere")));
    const struct {
        QString name;
        const char* answer;
    } cases[] = {
        {QStringLiteral("/proc/self/fd/{deleted}"), "EACCES"},
        {QStringLiteral("/dev/fd/{deleted}"), "EACCES"},
        {QStringLiteral("/proc/self/fd/{gone}/../living"), "EACCES"},
        {QStringLiteral("/proc/self/fd/{gone}/missing"), "ENOENT"},
        {QStringLiteral("/proc/self/fd/{pipe}"), "EACCES"},
        {QStringLiteral("/proc/self/fd/{socket}"), "EACCES"},
        {allowed + QStringLiteral("/nowhere"), "EACCES"},
        {outside + QStringLiteral("/living"), "EACCES"},
        {QStringLiteral("/etc/passwd"), "EACCES"},
        {allowed + QStringLiteral("/own"), "opened"},
        {allowed + QStringLiteral("/missing"), "ENOENT"},
        {outside + QStringLiteral("/missing"), "ENOENT"},
        {dir.filePath(QStringLiteral("no/such/folder")), "ENOENT"},
        {allowed + QStringLiteral("/own/inside"), "ENOTDIR"},
    };
    QStringList names;
    for (const auto& c : cases)
        names << c.name;
    QProcess probe;
    probe.start(zvtest::gateProbe(), QStringList{dir.path()} + names);
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    QHash<QString, QString> answers;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        answers.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    for (const auto& c : cases)
        EXPECT_EQ(answers.value(c.name), QLatin1String(c.answer)) << c.name.toStdString();
}

} // namespace
