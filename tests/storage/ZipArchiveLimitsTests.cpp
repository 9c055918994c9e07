// The zip reader's bounds on what outside archives can make it write: the number of entries, the
// bytes they unpack to in all, and the length of a name.
#include "TestSupport.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>

#include <minizip/zip.h>

namespace ziplimitstests {

// The caps of the speech module's reader (src/speech/ZipReader.h).
constexpr int kMaxEntries = 256;
constexpr quint64 kMaxUnpackedBytes = 256ull * 1024 * 1024;

struct Entry {
    QByteArray name;
    QByteArray content;
    // When set, the entry's header declares this many unpacked bytes, whatever it holds: the
    // reader must refuse on the headers alone, so the data is never read.
    quint64 declared = 0;
};

class ZipWriter {
public:
    explicit ZipWriter(const QString& path) : m_zip(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE)) {}
    ~ZipWriter() { close(); }
    bool ok() const { return m_zip != nullptr; }
    void add(const Entry& e)
    {
        if (e.declared) {
            // Stored as is (raw), with the size and CRC given at the close.
            zipOpenNewFileInZip2_64(m_zip, e.name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 0);
            zipWriteInFileInZip(m_zip, e.content.constData(), unsigned(e.content.size()));
            zipCloseFileInZipRaw64(m_zip, e.declared, 0);
            return;
        }
        zipOpenNewFileInZip64(m_zip, e.name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(m_zip, e.content.constData(), unsigned(e.content.size()));
        zipCloseFileInZip(m_zip);
    }
    void close()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
        m_zip = nullptr;
    }

private:
    zipFile m_zip;
};

// A name of exactly `bytes` bytes in folders of 200 (a file system takes 255 at most for one).
QByteArray deepName(int bytes)
{
    QByteArray name;
    while (name.size() + 201 < bytes)
        name += QByteArray(200, 'd') + '/';
    return name + QByteArray(bytes - name.size(), 'f');
}

QStringList filesUnder(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        out << f.fileName();
    return out;
}

// Archives over a cap, or with an over-long name, are refused before a single file is written;
// the same archives one step under the cap unpack whole.
TEST(ZipArchiveLimits, AnArchiveOverACapIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool unpacks;
        const char* reason;  // a part of the refusal
    };
    auto small = [](int count) {
        std::vector<Entry> out;
        for (int i = 0; i < count; ++i)
            out.push_back({QByteArray("part/") + QByteArray::number(i) + ".txt", QByteArray::number(i)});
        return out;
    };
    // Entries that declare a quarter of the size cap each, and one that declares a byte more.
    auto quarters = [](int count, quint64 extra) {
        std::vector<Entry> out;
        for (int i = 0; i < count; ++i)
            out.push_back({QByteArray("big/") + QByteArray::number(i), "x", kMaxUnpackedBytes / 4});
        if (extra)
            out.push_back({"big/last", "x", extra});
        return out;
    };
    const QByteArray longName = deepName(2000);
    const QByteArray longestName = deepName(1023);
    std::vector<Case> cases;
    cases.push_back({"as many small entries as the cap allows", small(kMaxEntries), true, ""});
    cases.push_back({"one small entry more than the cap", small(kMaxEntries + 1), false, "entries"});
    cases.push_back({"a 2,000-byte entry name", {{"first.txt", "1"}, {longName, "x"}}, false, "name"});
    cases.push_back({"a 1,023-byte entry name", {{"first.txt", "1"}, {longestName, "x"}}, true, ""});
    cases.push_back({"entries that declare more bytes than the cap in all", quarters(4, 1), false, "bytes"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = zvtest::testHome() + "/" + QString::number(&c - cases.data());
        QDir().mkpath(base);
        const QString archive = base + "/archive.zip";
        {
            ZipWriter zip(archive);
            ASSERT_TRUE(zip.ok());
            for (const Entry& e : c.entries)
                zip.add(e);
        }
        const QString folder = base + "/out";
        QString error;
        QStringList written;
        EXPECT_EQ(platform::ZipArchive::unpack(archive, folder, &error, &written), c.unpacks) << error.toStdString();
        if (c.unpacks) {
            EXPECT_EQ(written.size(), int(c.entries.size()));
            continue;
        }
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(written.isEmpty());
        EXPECT_EQ(filesUnder(folder), QStringList()) << "nothing is written before the refusal";
    }
}

// A name is never cut to a shorter one: a 2,000-byte name whose first 1,023 bytes name another
// entry is refused, and that other entry is not overwritten.
TEST(ZipArchiveLimits, AnOverLongNameIsNotCutToAnotherName)
{
    const QByteArray shortName = deepName(1023);
    const QByteArray longName = shortName + QByteArray(977, 'b');
    const QString archive = zvtest::testHome() + "/cut.zip";
    {
        ZipWriter zip(archive);
        ASSERT_TRUE(zip.ok());
        zip.add({shortName, "kept"});
        zip.add({longName, "replaced"});
    }
    const QString folder = zvtest::testHome() + "/cut";
    QString error;
    EXPECT_FALSE(platform::ZipArchive::unpack(archive, folder, &error));
    EXPECT_FALSE(QFile::exists(folder + "/" + QString::fromLatin1(shortName)));
}

} // namespace ziplimitstests
