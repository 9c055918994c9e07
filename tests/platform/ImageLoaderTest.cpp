/*
 * Exercises the shared image loader against a local test server whose handler serves pictures by
 * file name: a red 24-pixel square by default, a blue 16-pixel one, a body that is no picture, and
 * a 404. Each test starts with an empty memory cache and uses the server's request counts to tell
 * a download from a memory or disk hit, a shared download or a cancelled one. The load helper
 * turns the callback API into a blocking call and records whether the answer came before loadImage
 * returned. The image view tests check what a view shows before and after its address answers or
 * fails.
 */
#include "ImageLoader.h"
#include "ImageView.h"
#include "WebImage.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>

using platform::ImageLoader;

namespace {

// Encodes a square of one colour as PNG bytes in memory, so the handler serves real pictures whose
// size and colour the tests can check.
QByteArray pngOf(const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageLoaderTest : public zvtest::ServerTest {
protected:
    // Runs before every test: it registers the picture handler and empties the loader's memory
    // copy, so no test starts with a picture that another test loaded into memory.
    void SetUp() override
    {
        ServerTest::SetUp();
        // The answer is chosen by the ending of the request path; any other name, such as a.png or
        // c.png, gets the red 24-pixel square.
        server().registerGetHandler(QStringLiteral("pictures/"), [](const dev::DevRequest& r, dev::DevState&) {
            dev::DevResponse response;
            if (r.path.endsWith(QStringLiteral("broken.png"))) {
                response.body = "this is no picture";
                response.contentType = "image/png";
            } else if (r.path.endsWith(QStringLiteral("missing.png"))) {
                response.status = 404;
                response.body = "not found";
                response.contentType = "text/plain";
            } else if (r.path.endsWith(QStringLiteral("blue.png"))) {
                response.body = pngOf(Qt::blue, 16);
                response.contentType = "image/png";
            } else {
                response.body = pngOf(Qt::red, 24);
                response.contentType = "image/png";
            }
            return response;
        });
        ImageLoader::shared().clearMemory();
    }
    // Builds a picture's full address on the test server; requestsFor counts hits on the same
    // path, which is how the tests tell a download from a cache hit.
    QUrl url(const QString& name) { return QUrl(server().baseURL() + QStringLiteral("/pictures/") + name); }
    int requestsFor(const QString& name) { return server().requestCount(QStringLiteral("pictures/") + name); }

    // Loads and waits; the image is null when the load failed.
    QImage load(const QUrl& u, bool* completedInside = nullptr)
    {
        // inside is overwritten with done right after loadImage returns, so it ends true only when
        // the callback ran synchronously, as a cached answer is expected to.
        bool done = false, inside = true;
        QImage result;
        // The callback captures locals by reference, so it has to run before this helper returns;
        // the wait below holds the helper until it has.
        ImageLoader::shared().loadImage(u, [&](const QImage& image, const QUrl& got) {
            EXPECT_EQ(got, u);
            result = image;
            done = true;
        });
        inside = done;
        // Blocks until the callback has set done; if the wait gives up, the expectation fails and
        // result stays a null image.
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        if (completedInside)
            *completedInside = inside;
        return result;
    }
};

} // namespace

TEST_F(ImageLoaderTest, ASecondLoadOfAnAddressComesFromTheCacheWithoutARequest)
{
    bool inside = true;
    const QImage first = load(url(QStringLiteral("a.png")), &inside);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(24, 24));
    EXPECT_FALSE(inside);   // a download answers later, on the main queue
    EXPECT_EQ(requestsFor(QStringLiteral("a.png")), 1);

    // The same address again must answer before loadImage returns, with the red pixels and no new
    // request.
    const QImage second = load(url(QStringLiteral("a.png")), &inside);
    EXPECT_TRUE(inside);
    EXPECT_EQ(second.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(requestsFor(QStringLiteral("a.png")), 1);

    // Without the memory copy (a new launch), the disk cache still serves it.
    ImageLoader::shared().clearMemory();
    // After the memory copy is dropped, cachedImage must still find the picture on disk, and the
    // reload must leave the request count at 1.
    EXPECT_FALSE(ImageLoader::shared().cachedImage(url(QStringLiteral("a.png"))).isNull());
    EXPECT_FALSE(load(url(QStringLiteral("a.png"))).isNull());
    EXPECT_EQ(requestsFor(QStringLiteral("a.png")), 1);
    EXPECT_GT(ImageLoader::shared().diskCacheSize(), 0);
    EXPECT_TRUE(ImageLoader::shared().diskCachePath().startsWith(zvtest::testHome()));
}

TEST_F(ImageLoaderTest, ConcurrentLoadsOfOneAddressShareOneDownload)
{
    int answers = 0;
    // Three loads start before any of them answers; all three callbacks must run while the server
    // sees one request only.
    for (int i = 0; i < 3; ++i)
        ImageLoader::shared().loadImage(url(QStringLiteral("b.png")), [&](const QImage& image, const QUrl&) {
            EXPECT_FALSE(image.isNull());
            ++answers;
        });
    // A fourth load of the same address is cancelled through its returned token at once; the
    // shared download must still answer the other three and never this one.
    const auto cancelled = ImageLoader::shared().loadImage(url(QStringLiteral("b.png")), [&](const QImage&, const QUrl&) {
        ADD_FAILURE() << "a cancelled load must not answer";
    });
    ImageLoader::shared().cancel(cancelled);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answers == 3; }));
    EXPECT_EQ(requestsFor(QStringLiteral("b.png")), 1);
}

TEST_F(ImageLoaderTest, FailuresGiveANullImageAndAreNotCached)
{
    const QString names[] = {QStringLiteral("broken.png"), QStringLiteral("missing.png")};
    // Each failing name is loaded twice and both loads reach the server, so a failure is never
    // answered from memory or disk.
    for (const QString& name : names) {
        EXPECT_TRUE(load(url(name)).isNull()) << name.toStdString();
        EXPECT_TRUE(load(url(name)).isNull()) << name.toStdString();
        EXPECT_EQ(requestsFor(name), 2) << name.toStdString();
    }
    // An address that is no URL and an empty URL must also answer, with a null image, rather than
    // leave the wait hanging.
    EXPECT_TRUE(load(QUrl(QStringLiteral("not an address"))).isNull());
    EXPECT_TRUE(load(QUrl()).isNull());
    EXPECT_EQ(ImageLoader::shared().diskCacheSize(), 0);
}

TEST_F(ImageLoaderTest, ClearingTheDiskCacheEmptiesIt)
{
    ASSERT_FALSE(load(url(QStringLiteral("c.png"))).isNull());
    ASSERT_GT(ImageLoader::shared().diskCacheSize(), 0);
    bool cleared = false;
    // clearDisk answers later: its callback has not run when the call returns and has run once
    // pending events are processed.
    ImageLoader::shared().clearDisk([&] { cleared = true; });
    EXPECT_FALSE(cleared);
    zvtest::processEvents();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(ImageLoader::shared().diskCacheSize(), 0);
    // With memory and disk both emptied, the next load must download again, making a second
    // request.
    ImageLoader::shared().clearMemory();
    EXPECT_FALSE(load(url(QStringLiteral("c.png"))).isNull());
    EXPECT_EQ(requestsFor(QStringLiteral("c.png")), 2);
}

// A disk that fills in the middle of a picture's entry keeps nothing of it: the picture is shown
// all the same, and asked for again once it is needed again, then kept whole.
TEST_F(ImageLoaderTest, APictureTheDiskCannotHoldWholeIsShownButNotKept)
{
    // Noise, which no compression makes smaller: an entry of a few dozen kilobytes.
    QImage noise(120, 120, QImage::Format_RGB32);
    // Each pixel takes the next value of a running recurrence started from 7, so the noise and its
    // PNG bytes come out the same on every run.
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    // The handler captures the PNG bytes by value, so it does not depend on this test's locals
    // staying alive.
    server().registerGetHandler(QStringLiteral("noise/"), [png](const dev::DevRequest&, dev::DevState&) {
        dev::DevResponse response;
        response.body = png;
        response.contentType = "image/png";
        return response;
    });
    const QUrl address(server().baseURL() + QStringLiteral("/noise/a.png"));
    // Lists every file, hidden ones included, under the disk cache directory and its
    // subdirectories; a half-written entry would show up here.
    const auto keptFiles = [] {
        QStringList files;
        QDirIterator it(ImageLoader::shared().diskCachePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    };
    ASSERT_EQ(keptFiles(), QStringList());
    {
        // While this object lives the disk fills after half the PNG's size, so the entry cannot be
        // written whole; the load must still give the exact picture.
        const zvtest::DiskFullAt full(png.size() / 2);
        EXPECT_EQ(load(address), noise);
    }
    // Once the scope has ended, no file and no counted size may remain from the entry that could
    // not be written.
    EXPECT_EQ(keptFiles(), QStringList());
    EXPECT_EQ(ImageLoader::shared().diskCacheSize(), 0);

    // Without the memory copy the next load must go to the server again, the second request, and
    // with room on disk the entry is kept as exactly one file.
    ImageLoader::shared().clearMemory();
    EXPECT_EQ(load(address), noise);
    EXPECT_EQ(server().requestCount(QStringLiteral("noise/a.png")), 2);
    EXPECT_EQ(keptFiles().size(), 1);
    // Clearing memory once more makes cachedImage read the disk copy, which must equal the
    // original noise pixel for pixel.
    ImageLoader::shared().clearMemory();
    EXPECT_EQ(ImageLoader::shared().cachedImage(address), noise) << "kept whole";
}

TEST_F(ImageLoaderTest, AnImageViewShowsThePlaceholderWhenTheAddressFails)
{
    ui::Strong<ui::ImageView> view = new ui::ImageView(ui::Rect{0, 0, 40, 40});
    const ui::Image placeholder = ui::Image::filled(Qt::green, {4, 4});
    // Four addresses that cannot give a picture: a 404, a body that is no picture, an empty string
    // and an ftp address.
    const QString addresses[] = {url(QStringLiteral("missing.png")).toString(), url(QStringLiteral("broken.png")).toString(),
                                 QString(), QStringLiteral("ftp://nowhere/x.png")};
    for (const QString& address : addresses) {
        int answers = 0;
        ui::WebImage::setImageWithURL(view, address, placeholder, [&](const QImage& image, const QString&) {
            EXPECT_TRUE(image.isNull());
            ++answers;
        });
        // The placeholder is shown as soon as the address is set, and still after the single
        // answer, which carries a null image.
        EXPECT_EQ(view->image(), placeholder);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answers == 1; })) << address.toStdString();
        EXPECT_EQ(view->image(), placeholder) << address.toStdString();
    }
}

TEST_F(ImageLoaderTest, ASecondImageViewOfTheSameAddressIsServedFromTheCache)
{
    const QString address = url(QStringLiteral("blue.png")).toString();
    const ui::Image placeholder = ui::Image::filled(Qt::green, {4, 4});
    ui::Strong<ui::ImageView> first = new ui::ImageView(ui::Rect{0, 0, 40, 40});
    ui::WebImage::setImageWithURL(first, address, placeholder);
    EXPECT_EQ(first->image(), placeholder);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !(first->image() == placeholder); }));
    EXPECT_EQ(first->image().qimage().pixelColor(1, 1), QColor(Qt::blue));

    ui::Strong<ui::ImageView> second = new ui::ImageView(ui::Rect{0, 0, 40, 40});
    // The second view of an address already cached gets the blue picture synchronously, with no
    // placeholder in between and no second request.
    ui::WebImage::setImageWithURL(second, address, placeholder);
    EXPECT_EQ(second->image().qimage().pixelColor(1, 1), QColor(Qt::blue));   // at once, no placeholder
    EXPECT_EQ(requestsFor(QStringLiteral("blue.png")), 1);
    // imageURL reports the address last set on the view, here the one served from the cache.
    EXPECT_EQ(ui::WebImage::imageURL(second), address);
}

TEST_F(ImageLoaderTest, AViewGivenANewAddressNeverShowsTheFormerOne)
{
    ui::Strong<ui::ImageView> view = new ui::ImageView(ui::Rect{0, 0, 40, 40});
    int answers = 0;
    // Two addresses set on one view in a row, with no placeholder; once the second is set nothing
    // waits for the first, so only one handler answers.
    ui::WebImage::setImageWithURL(view, url(QStringLiteral("red.png")).toString(), {},
                                  [&](const QImage&, const QString&) { ++answers; });
    ui::WebImage::setImageWithURL(view, url(QStringLiteral("blue.png")).toString(), {},
                                  [&](const QImage&, const QString&) { ++answers; });
    EXPECT_FALSE(ImageLoader::shared().isLoading(url(QStringLiteral("red.png"))));   // nobody waits for it any more
    ASSERT_TRUE(zvtest::waitUntil([&] { return answers == 1; }));
    // Extra event processing after the first answer gives any late answer for red.png the chance
    // to arrive; the count staying at 1 and the blue pixel show that none did.
    zvtest::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(view->image().qimage().pixelColor(1, 1), QColor(Qt::blue));
}

