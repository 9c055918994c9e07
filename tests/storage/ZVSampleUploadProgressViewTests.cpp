/*
 * Tests ZVSampleUploadProgressView against the fixture's test server. Each upload creates a view,
 * can record the overlay's progress texts, starts it with a key callback and an error callback,
 * and waits until the view deletes itself. The tests check that an accepted picture is stored byte
 * for byte with jpg and size fields in its policy, and that refusals are retried up to a fifth
 * request. They also check that an answer without a key is retried, that a dropped connection ends
 * the upload, that a wrong signing constant fails, and how XFFileEntity names files.
 */
#include "UploadTestHelpers.h"
#include "ZVSampleUploadProgressView.h"

#include <QPointer>

using namespace uploadtest;

namespace {

class ZVSampleUploadProgressViewTest : public zvtest::ServerTest {
protected:
    struct Outcome {
        QStringList keys;
        QList<ZVError> errors;
        // Counts both callbacks together, so a test can check that exactly one outcome was
        // reported.
        int answers() const { return int(keys.size() + errors.size()); }
    };

    std::shared_ptr<XFFileEntity> picture()
    {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(QColor(240, 120, 30));
        // A 90×60 solid-colour image. The entity encodes it as jpg.
        return std::make_shared<XFFileEntity>(XFFileEntity::initFileWithImage(image));
    }

    // Starts an upload the way the account screen does and waits until the view is gone.
    Outcome upload(const std::shared_ptr<XFFileEntity>& entity, QStringList* progressTexts = nullptr)
    {
        Outcome out;
        // A QPointer is needed because the view deletes itself when done. waitUntil polls for it
        // to become null, with a 30-second limit.
        QPointer<ZVSampleUploadProgressView> view = new ZVSampleUploadProgressView(ui::Rect(0, 0, 375, 667));
        if (progressTexts) {
            XFUploadProgressView* overlay = view->progressView();
            *progressTexts << overlay->progressText();
            QObject::connect(overlay, &XFUploadProgressView::changed, overlay, [=] { *progressTexts << overlay->progressText(); });
        }
        // Both lambdas capture out by reference. This holds because upload does not return until
        // the view is gone.
        view->startWithModel(entity, [&](const QString& key) { out.keys << key; }, [&](const ZVError& e) { out.errors << e; });
        EXPECT_TRUE(zvtest::waitUntil([&] { return view.isNull(); }, 30000));
        zvtest::processEvents();
        return out;
    }
};

} // namespace

TEST_F(ZVSampleUploadProgressViewTest, AnAcceptedPictureGivesItsKeyAndIsStoredAsSent)
{
    auto entity = picture();
    QStringList texts;
    const Outcome out = upload(entity, &texts);
    ASSERT_EQ(out.keys.size(), 1);
    EXPECT_TRUE(out.errors.isEmpty());
    EXPECT_EQ(fetch(out.keys.first()), entity->fileData());
    EXPECT_EQ(texts.first(), QStringLiteral("0%"));
    EXPECT_TRUE(texts.contains(QStringLiteral("100%")));
    const auto request = server().lastRequest(QStringLiteral("icons/SaveIconMobile"));
    const QJsonObject policy = policyOf(request);
    EXPECT_EQ(policy.value(QStringLiteral("FileType")).toString(), QStringLiteral("jpg"));
    EXPECT_EQ(policy.value(QStringLiteral("FileSize")).toString(), QString::number(entity->fileData().size()));
}

TEST_F(ZVSampleUploadProgressViewTest, RefusalsAreRetriedButFiveEndTheUploadWithAFailure)
{
    const struct {
        int refusals;
        bool succeeds;
    } cases[] = {{4, true}, {5, false}};
    for (const auto& c : cases) {
        server().clearRequests();
        // The server refuses the avatar the given number of times. With 4 refusals, the fifth
        // request succeeds (4 + 1 = 5 requests). With 5 refusals, all 5 requests are refused and
        // the error callback runs, so five requests is the most the view sends.
        order(server(), {{QStringLiteral("refuseAvatar"), c.refusals}});
        const Outcome out = upload(picture());
        SCOPED_TRACE(c.refusals);
        EXPECT_EQ(out.answers(), 1);
        EXPECT_EQ(out.keys.size(), c.succeeds ? 1 : 0);
        EXPECT_EQ(server().requestCount(QStringLiteral("icons/SaveIconMobile")), c.succeeds ? c.refusals + 1 : 5);
    }
}

TEST_F(ZVSampleUploadProgressViewTest, AnAnswerWithoutAKeyIsNotAnAcceptance)
{
    // A queued answer with Status "1" but no key is treated as a refusal. The view sends again,
    // the server answers the second request normally, and the upload ends with a key after 2
    // requests.
    server().queueAnswer(QStringLiteral("icons/SaveIconMobile"), {{QStringLiteral("Status"), QStringLiteral("1")}});
    const Outcome out = upload(picture());
    ASSERT_EQ(out.keys.size(), 1);
    EXPECT_FALSE(out.keys.first().isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("icons/SaveIconMobile")), 2);
}

TEST_F(ZVSampleUploadProgressViewTest, ATransportFailureEndsTheUploadAndTheNextStartsAfresh)
{
    // A dropped connection ends the upload after one request with one error and no retry. The next
    // upload then starts again at 0%.
    server().queueFault(QStringLiteral("icons/SaveIconMobile"), dev::Fault::Drop);
    const Outcome failed = upload(picture());
    EXPECT_EQ(failed.errors.size(), 1);
    EXPECT_TRUE(failed.keys.isEmpty());
    EXPECT_EQ(server().requestCount(QStringLiteral("icons/SaveIconMobile")), 1);

    QStringList texts;
    const Outcome next = upload(picture(), &texts);
    EXPECT_EQ(next.keys.size(), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("0%"));
}

TEST_F(ZVSampleUploadProgressViewTest, AWrongSigningConstantIsRefused)
{
    // The environment variable replaces the signing constant for this upload. It is unset straight
    // afterwards, because the EXPECT checks below do not abort the test.
    qputenv("ZARVO_UPLOAD_SECRET", "NotDjkIscydTtl19");
    const Outcome out = upload(picture());
    qunsetenv("ZARVO_UPLOAD_SECRET");
    EXPECT_EQ(out.errors.size(), 1);
    EXPECT_TRUE(out.keys.isEmpty());
}

TEST(XFFileEntity, NamesAndSizes)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const XFFileEntity picture = XFFileEntity::initFileWithImage(image);
    EXPECT_EQ(picture.fileType, QStringLiteral("jpg"));
    EXPECT_EQ(picture.fileSize, picture.fileData().size());
    // The name is a 20-digit part, a random tail of 1 to 3 digits, and ".jpg".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{20}\\d{1,3}\\.jpg$")).match(picture.filename()).hasMatch()) << picture.filename().toStdString();
    // The random tail may be a single digit; the time part must still be all 20 digits.
    for (int i = 0; i < 200; ++i) {
        const QString name = XFFileEntity::initFileWithImage(image).filename();
        // Across 200 names, the first 20 characters always end in "000". This shows that a
        // one-digit tail does not shift the 20-digit part.
        ASSERT_TRUE(name.left(20).endsWith(QStringLiteral("000"))) << name.toStdString();
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{20}\\d{1,3}\\.jpg$")).match(name).hasMatch()) << name.toStdString();
    }
    EXPECT_EQ(picture.filepath, picture.filename());

    XFFileEntity unnamed;
    // A default-constructed entity gets 13 digits and then 4 digits, with no extension, and holds
    // no data.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{13}\\d{4}$")).match(unnamed.filename()).hasMatch()) << unnamed.filename().toStdString();
    EXPECT_FALSE(unnamed.holdsData());
}
