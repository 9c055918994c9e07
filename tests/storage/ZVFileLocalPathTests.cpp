/*
 * Covers ZVFileLocalPath: folder paths under the sandbox documents folder, size and cache-clearing
 * rules, plain file operations and time-based file names. It also covers importing picked photos
 * and videos into the temporary folder, plus ZVVideoExporter's MP4 export. Photos are converted to
 * JPEG at once and returned as models, while a video first in a list is the only item imported.
 * saveVideo answers through success and failure callbacks, which the tests count after waiting and
 * after running pending events, so exactly one answer is checked. makeVideo needs an ffmpeg
 * program on the path, and each video test stops early if no file was produced.
 */
#include "MediaSamples.h"
#include "TestSupport.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVFileLocalPath.h"
#include "ZVVideoExporter.h"

#include "Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Builds the expected absolute path from the sandbox documents folder, so path checks do not
// depend on where the sandbox lives.
QString docs(const QString& relative) { return platform::Sandbox::documentsPath() + u'/' + relative; }

// Makes a file of exactly size bytes by resizing it, without writing content. A failed ASSERT here
// ends only this helper, and the calling test carries on.
void fill(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
}

} // namespace

TEST(ZVFileLocalPath, FoldersAreCreatedUnderTheDocumentsFolderOnEveryUse)
{
    // Type numbers 0 to 6 each name one folder under "file"; 7 is past the last and yields a null
    // string.
    const struct {
        unsigned type;
        const char* relative;
    } cases[] = {{0, "file/image"}, {1, "file/video"}, {2, "file/audio"}, {3, "file/temp"},
                 {4, "file/other"}, {5, "file/voice"}, {6, "file/english"}};
    for (const auto& c : cases) {
        const QString path = ZVFileLocalPath::getResourcePathWithType(c.type);
        EXPECT_EQ(path, docs(QLatin1String(c.relative))) << c.type;
        // Asking for a path also creates its folder.
        EXPECT_TRUE(QFileInfo(path).isDir()) << c.type;
    }
    EXPECT_TRUE(ZVFileLocalPath::getResourcePathWithType(7).isNull());
    EXPECT_TRUE(ZVFileLocalPath::cleanFileCache());
    // cleanFileCache removes the whole "file" folder, not just its contents, and the getTempPath
    // call after it makes file/temp again.
    EXPECT_FALSE(QFileInfo::exists(docs(QStringLiteral("file"))));
    EXPECT_TRUE(QFileInfo(ZVFileLocalPath::getTempPath()).isDir());
}

// Word audio is fetched by the network layer and looked up through the file store; a file the
// download put there must be found where the store says the english folder is, also after the
// store was cleaned.
TEST(ZVFileLocalPath, TheEnglishFolderIsTheOneTheWordAudioGoesTo)
{
    const QString audio = ZVCloudLearnHTTPTool::englishFilePath(QStringLiteral("http://example.test/a.mp3"));
    EXPECT_EQ(QFileInfo(audio).absolutePath(), ZVFileLocalPath::getEnglishPath());
    EXPECT_TRUE(ZVFileLocalPath::cleanFileCache());
    EXPECT_EQ(ZVFileLocalPath::getEnglishPath(), ZVCloudLearnHTTPTool::getEnglishPath());
    // Asking for the path after the clean brought the folder back.
    EXPECT_TRUE(QFileInfo(ZVFileLocalPath::getEnglishPath()).isDir());
}

TEST(ZVFileLocalPath, TempFolderIsClearedOnlyAboveTenMebibytes)
{
    const struct {
        qint64 bytes;
        bool cleared;
    } cases[] = {{10485760, false}, {10485761, true}};
    for (const auto& c : cases) {
        const QString temp = ZVFileLocalPath::getTempPath();
        // Each case starts from an empty temp folder, so the size is exactly the two files
        // written.
        QDir(temp).removeRecursively();
        QDir().mkpath(temp + QStringLiteral("/nested"));
        fill(temp + QStringLiteral("/a.caf"), 4000000);
        fill(temp + QStringLiteral("/nested/b.jpg"), c.bytes - 4000000);
        // The size includes the file in the nested folder.
        EXPECT_EQ(ZVFileLocalPath::folderSizeAtPath(temp), c.bytes);
        EXPECT_EQ(ZVFileLocalPath::cleanTempCache(), c.cleared) << c.bytes;
        // Clearing removes the top-level file; at or under the limit it stays.
        EXPECT_EQ(QFileInfo::exists(temp + QStringLiteral("/a.caf")), !c.cleared) << c.bytes;
    }
}

TEST(ZVFileLocalPath, SizesCountEachFileOnceAtAnyDepth)
{
    // A path that does not exist has size 0 in both the folder and the file form.
    EXPECT_EQ(ZVFileLocalPath::folderSizeAtPath(docs(QStringLiteral("missing"))), 0);
    EXPECT_EQ(ZVFileLocalPath::fileSizeAtPath(docs(QStringLiteral("missing"))), 0);
    const QString deep = ZVFileLocalPath::getOtherPath() + QStringLiteral("/x/y");
    QDir().mkpath(deep);
    fill(deep + QStringLiteral("/f"), 1234);
    fill(ZVFileLocalPath::getImagePath() + QStringLiteral("/g"), 66);
    EXPECT_EQ(ZVFileLocalPath::fileSizeAtPath(deep + QStringLiteral("/f")), 1234);
    // The folder size of "other" reaches the file two levels down: 1234.
    EXPECT_EQ(ZVFileLocalPath::folderSizeAtPath(ZVFileLocalPath::getOtherPath()), 1234);
    // The cache total is 1234 in "other" plus 66 in "image", giving 1300, with no file counted
    // twice.
    EXPECT_EQ(ZVFileLocalPath::getFileCacheSize(), 1300);
}

TEST(ZVFileLocalPath, FileOperationsAnswerWhetherTheyWorked)
{
    const QString dir = docs(QStringLiteral("made/here"));
    EXPECT_TRUE(ZVFileLocalPath::createFileDirectory(dir));
    // A second call on a folder that now exists returns false.
    EXPECT_FALSE(ZVFileLocalPath::createFileDirectory(dir));
    fill(dir + QStringLiteral("/a"), 1);
    fill(dir + QStringLiteral("/b"), 2);
    // Moving onto an existing file fails and leaves the target as it was, so b still holds 2
    // bytes.
    EXPECT_FALSE(ZVFileLocalPath::moveFileFrom(dir + QStringLiteral("/a"), dir + QStringLiteral("/b")));
    EXPECT_EQ(ZVFileLocalPath::fileSizeAtPath(dir + QStringLiteral("/b")), 2);
    EXPECT_TRUE(ZVFileLocalPath::moveFileFrom(dir + QStringLiteral("/a"), dir + QStringLiteral("/c")));
    EXPECT_TRUE(ZVFileLocalPath::exitFilePath(dir + QStringLiteral("/c")));
    // Deleting "made" removes it with its contents, so the nested "here" is gone too, and deleting
    // a path that no longer exists returns false.
    EXPECT_TRUE(ZVFileLocalPath::deleteFilePath(docs(QStringLiteral("made"))));
    EXPECT_FALSE(ZVFileLocalPath::exitFilePath(dir));
    EXPECT_FALSE(ZVFileLocalPath::deleteFilePath(dir));
}

TEST(ZVFileLocalPath, NamesComeFromTheLocalTimeToFourFractionDigits)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1481000000123);  // 2016-12-06 12:53:20.123 in Shanghai
    // The name is yyyyMMddhhmmss followed by four fraction digits: 123 ms becomes "1230". That
    // makes 8 + 6 + 4 = 18 characters, the length checked for the current time.
    EXPECT_EQ(ZVFileLocalPath::fileNameWithDate(when), QStringLiteral("201612061253201230"));
    EXPECT_EQ(ZVFileLocalPath::fileNameWithTodayAndNow().size(), 18);
}

TEST(ZVFileLocalPath, PhotosAreStoredAsJPEGWithTheirSizeAndLibraryName)
{
    QTemporaryDir library;
    QList<std::shared_ptr<platform::PhotoAsset>> picked;
    // One JPEG and one PNG source, both 320x200; both must come out as JPEG.
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.PNG"}) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = library.path() + u'/' + QLatin1String(name);
        ASSERT_TRUE(image.save(path));
        auto asset = std::make_shared<platform::PhotoAsset>();
        asset->path = path;
        picked.append(asset);
    }
    const auto models = ZVFileLocalPath::saveFilelist(picked);
    ASSERT_EQ(models.size(), 2);
    // filename is the source's name without its extension, in the order the photos were picked.
    EXPECT_EQ(models[0]->filename, QStringLiteral("IMG_0001"));
    EXPECT_EQ(models[1]->filename, QStringLiteral("IMG_0002"));
    EXPECT_NE(models[0]->fileURL, models[1]->fileURL);  // imported within one millisecond, still two files
    for (const auto& m : models) {
        EXPECT_EQ(m->fileextension, QStringLiteral("jpg"));
        EXPECT_EQ(m->resolution, QStringLiteral("320x200"));
        // Imports land in the temp folder under a .jpg name.
        EXPECT_EQ(QFileInfo(m->fileURL).absolutePath(), ZVFileLocalPath::getTempPath());
        EXPECT_TRUE(m->fileURL.endsWith(QStringLiteral(".jpg")));
        QImageReader reader(m->fileURL);
        // Checks the bytes, not just the name: the reader must detect JPEG content at the full
        // 320x200 size.
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(320, 200));
        EXPECT_FALSE(m->thumbnail.isNull());
    }
}

// A disk that fills part-way through a photo: that photo is left out whole, with no cut file in
// the temporary folder to be handed in as if it were the picture, and the photos that fit are kept.
TEST(ZVFileLocalPath, APhotoTheDiskCannotHoldWholeIsLeftOutAndLeavesNoFile)
{
    QTemporaryDir library;
    QList<std::shared_ptr<platform::PhotoAsset>> picked;
    // Pixel values change from pixel to pixel so the noisy photo's JPEG stays large, while the
    // plain 32x20 photo compresses to very little.
    QImage noisy(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y * 31) % 256, (x + y * 13) % 256));
    QImage plain(32, 20, QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    const QList<std::pair<const char*, QImage>> photos = {{"IMG_0001.PNG", noisy}, {"IMG_0002.PNG", plain}};
    for (const auto& [name, image] : photos) {
        const QString path = library.path() + u'/' + QLatin1String(name);
        ASSERT_TRUE(image.save(path));
        auto asset = std::make_shared<platform::PhotoAsset>();
        asset->path = path;
        picked.append(asset);
    }
    // The small photo's JPEG fits in what is left; the noisy one's does not.
    QList<std::shared_ptr<ZVFileModel>> models;
    {
        // The import runs inside the scope of full, set at 8 * 1024 = 8192 bytes; the checks run
        // after that scope ends.
        zvtest::DiskFullAt full(8 * 1024);
        models = ZVFileLocalPath::saveFilelist(picked);
    }
    // Only the photo that fit is returned, and its file reads back complete at 32x20.
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(models[0]->filename, QStringLiteral("IMG_0002"));
    EXPECT_EQ(QImageReader(models[0]->fileURL).size(), QSize(32, 20));
    const QStringList left = QDir(ZVFileLocalPath::getTempPath()).entryList(QDir::Files);
    // The temp folder holds only the kept photo's file, so nothing of the noisy photo remains.
    EXPECT_EQ(left, QStringList({QFileInfo(models[0]->fileURL).fileName()}));
}

TEST(ZVFileLocalPath, AListThatDoesNotStartWithAnAssetImportsNothing)
{
    // An empty list gives no models, and so does a null first entry, even though an asset follows
    // it.
    EXPECT_TRUE(ZVFileLocalPath::saveFilelist({}).isEmpty());
    EXPECT_TRUE(ZVFileLocalPath::saveFilelist({nullptr, std::make_shared<platform::PhotoAsset>()}).isEmpty());
}

namespace {

// A short test video with sound, larger than the medium-quality size.
QString makeVideo(const QString& dir)
{
    const QString path = dir + QStringLiteral("/clip.avi");
    // ffmpeg writes one second of a 960x540 test pattern at 10 frames per second with a 440 Hz
    // tone, stored as MJPEG with raw PCM sound in AVI. The wait allows up to 60 s, and a missing
    // file yields an empty string that the caller asserts against.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                       QStringLiteral("-i"), QStringLiteral("testsrc=duration=1:size=960x540:rate=10"), QStringLiteral("-f"),
                                       QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                                       QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path});
    p.waitForFinished(60000);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace

TEST(ZVFileLocalPath, AVideoIsReEncodedToMPEG4AtMediumSize)
{
    QTemporaryDir library;
    const QString source = makeVideo(library.path());
    ASSERT_FALSE(source.isEmpty());
    platform::PhotoAsset asset;
    asset.kind = platform::PhotoAsset::Video;
    asset.path = source;
    asset.duration = 1.0;
    std::shared_ptr<ZVFileModel> got;
    // Both callbacks add to answers, so a count above one at the end shows a double answer.
    int answers = 0;
    ZVFileLocalPath::saveVideo(asset, [&](std::shared_ptr<ZVFileModel> m) { got = m, ++answers; },
                               [&](const ZVError&) { ++answers; });
    // Waits up to 60 s for the first answer; got stays null if that answer was the failure.
    ASSERT_TRUE(zvtest::waitUntil([&] { return answers > 0; }, 60000));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->fileextension, QStringLiteral("mp4"));
    // totaltime comes from the asset's duration of 1.0, written as "1".
    EXPECT_EQ(got->totaltime, QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(got->fileURL).absolutePath(), ZVFileLocalPath::getTempPath());
    EXPECT_FALSE(got->origin.isNull());
    const QString video = media::probe(got->fileURL, QStringLiteral("stream=codec_name,width,height"), QStringLiteral("v:0"));
    // Output from either encoder is accepted. The 960x540 source must be scaled to 640x360, the
    // same 16:9 shape.
    EXPECT_TRUE(video.contains(QStringLiteral("codec_name=h264")) || video.contains(QStringLiteral("codec_name=mpeg4"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("width=640"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("height=360"))) << video.toStdString();
    EXPECT_TRUE(media::probe(got->fileURL, QStringLiteral("stream=codec_name"), QStringLiteral("a:0")).contains(QStringLiteral("aac")));
    EXPECT_TRUE(media::probe(got->fileURL, QStringLiteral("format=format_name")).contains(QStringLiteral("mp4")));
    EXPECT_NEAR(media::decodedDuration(got->fileURL), 1.0, 0.15);
    // Pending events run once more so that a late second callback is counted before the final
    // check.
    zvtest::processEvents();
    EXPECT_EQ(answers, 1);
}

TEST(ZVVideoExporter, AnExportedVideoDecodesAsMPEG4OfTheSourceLength)
{
    QTemporaryDir dir;
    const QString source = makeVideo(dir.path());
    ASSERT_FALSE(source.isEmpty());
    const QString output = dir.filePath(QStringLiteral("out.mp4"));
    QString why;
    // why receives the reason when the export fails and is printed with the assertion.
    ASSERT_TRUE(ZVVideoExporter::exportToMP4(source, output, &why)) << why.toStdString();
    EXPECT_TRUE(media::probe(output, QStringLiteral("format=format_name")).contains(QStringLiteral("mp4")));
    // The picture's length and the sound's, each against the source's.
    const auto videoLength = [](const QString& path) {
        return media::probe(path, QStringLiteral("stream=duration"), QStringLiteral("v:0")).section(u'=', 1).trimmed().toDouble();
    };
    // The source must be close to its one second, so the comparisons below are made against a real
    // length.
    EXPECT_GT(videoLength(source), 0.9);
    EXPECT_NEAR(videoLength(output), videoLength(source), 0.1);
    EXPECT_NEAR(media::decodedDuration(output), media::decodedDuration(source), 0.1);
    EXPECT_NEAR(ZVVideoExporter::durationOf(output), ZVVideoExporter::durationOf(source), 0.1);
}

TEST(ZVFileLocalPath, AVideoFirstInAListIsTheOnlyImportAndGetsAFileURL)
{
    QTemporaryDir library;
    const QString source = makeVideo(library.path());
    ASSERT_FALSE(source.isEmpty());
    auto video = std::make_shared<platform::PhotoAsset>();
    video->kind = platform::PhotoAsset::Video;
    video->path = source;
    // 2.04 differs from the clip's real length of one second, which shows totaltime is copied from
    // the asset rather than measured.
    video->duration = 2.04;
    auto photo = std::make_shared<platform::PhotoAsset>();
    // p.png is never written; it is never read, because the video first in the list is the only
    // import.
    photo->path = library.path() + QStringLiteral("/p.png");
    const auto models = ZVFileLocalPath::saveFilelist({video, photo});
    ASSERT_EQ(models.size(), 1);
    EXPECT_TRUE(models[0]->fileURL.startsWith(QStringLiteral("file://")));
    EXPECT_EQ(models[0]->totaltime, QStringLiteral("2.04"));
    EXPECT_TRUE(QFileInfo(QUrl(models[0]->fileURL).toLocalFile()).size() > 0);
}

TEST(ZVFileLocalPath, AFileThatIsNotAVideoFailsOnceAndLeavesNothing)
{
    const QString bogus = docs(QStringLiteral("bogus.mov"));
    // 5000 'z' bytes under a .mov name, content no decoder can read as video.
    media::write(bogus, QByteArray(5000, 'z'));
    platform::PhotoAsset asset;
    asset.kind = platform::PhotoAsset::Video;
    asset.path = bogus;
    int successes = 0, failures = 0;
    ZVFileLocalPath::saveVideo(asset, [&](std::shared_ptr<ZVFileModel>) { ++successes; }, [&](const ZVError&) { ++failures; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return successes + failures > 0; }, 30000));
    zvtest::processEvents();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    // The failed import leaves no file in the temp folder.
    EXPECT_TRUE(QDir(ZVFileLocalPath::getTempPath()).isEmpty());
}
