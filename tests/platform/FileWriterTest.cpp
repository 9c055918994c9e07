// Files written whole or not at all, on a disk that fills in the middle of them.
#include "TestSupport.h"

#include "FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace filewritertest {

using platform::FileWriter;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's own buffered writes take a write that crosses a full disk's mark as done and commit the
// file cut short; the writer refuses it, however the bytes come, and leaves what was at the name.
TEST(FileWriter, ADiskThatFillsInTheMiddleLeavesNothingAndKeepsTheEarlierFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray earlier = "the earlier copy, whole";
    const QByteArray content(12000, 'x');
    struct Case {
        const char* what;
        std::function<bool(FileWriter&)> write;
    };
    const Case cases[] = {
        {"in one write", [&](FileWriter& w) { return w.write(content); }},
        {"in small writes, each one far below Qt's buffer",
         [&](FileWriter& w) {
             bool all = true;
             for (qsizetype at = 0; at < content.size(); at += 1000)
                 all = w.write(content.mid(at, 1000)) && all;
             return all;
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString fresh = folder.filePath(QStringLiteral("fresh%1/copy").arg(index));
        const QString kept = folder.filePath(QStringLiteral("kept%1").arg(index++));
        {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        for (const QString& path : {fresh, kept}) {
            const zvtest::DiskFullAt full(content.size() / 2);
            FileWriter writer(path);
            ASSERT_TRUE(writer.open());
            EXPECT_FALSE(c.write(writer));
            EXPECT_TRUE(writer.failed());
            EXPECT_FALSE(writer.commit());
            EXPECT_FALSE(writer.errorString().isEmpty());
        }
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(QDir(folder.filePath(QStringLiteral("fresh%1").arg(index - 1))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_EQ(contentOf(kept), earlier);

        // The disk working again, the same writes keep the file whole.
        for (const QString& path : {fresh, kept}) {
            FileWriter writer(path);
            ASSERT_TRUE(writer.open());
            EXPECT_TRUE(c.write(writer));
            EXPECT_TRUE(writer.commit()) << writer.errorString().toStdString();
            EXPECT_EQ(contentOf(path), content);
        }
    }
}

TEST(FileWriter, AFileThatCannotBeMadeFailsAtOnceAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file where its folder should be: root cannot make the file either.
    {
        QFile blocker(folder.filePath(QStringLiteral("taken")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QString why;
    EXPECT_FALSE(FileWriter::writeFile(folder.filePath(QStringLiteral("taken/copy")), "bytes", &why));
    EXPECT_TRUE(why.contains(QStringLiteral("taken/copy"))) << why.toStdString();
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("taken"))).size(), 0);
}

} // namespace filewritertest
