// The local server's cloud disk of a lesson: it takes only files that reached the upload
// server, for a lesson that exists, from a teacher; a first-time teacher counts as set up
// once the set-up is finished; and a task published to a class named twice reaches it once.
#include "model/DevSchoolStore.h"
#include "DevWire.h"
#include "TestSupport.h"

#include "ZVBaseHTTPTool.h"

#include <QJsonArray>

namespace DevCloudDiskServerTest {

class CloudDiskServerTest : public zvtest::ServerTest {
protected:
    // Starts the request and blocks in waitUntil until either callback sets done; on error or
    // timeout the result stays null, so an empty default result is returned and the caller's state
    // checks fail rather than dereference null.
    std::shared_ptr<ZVBaseHTTPResult> send(const QString& path, const QJsonObject& keys)
    {
        std::shared_ptr<ZVBaseHTTPResult> result;
        bool done = false;
        ZVBaseHTTPTool::baseRequestURL(
            path, ZVBaseHTTPParam::paramWithDict(keys), [&](std::shared_ptr<ZVBaseHTTPResult> r) { result = std::move(r); done = true; },
            [&](const ZVError&) { done = true; });
        EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
        return result ? result : std::make_shared<ZVBaseHTTPResult>();
    }
    // Builds one resource record of the upload; the cases below pass an empty key or an empty name
    // to stand for a file that has not reached the upload server.
    static QJsonObject file(const char* key, const char* name = "a.jpg")
    {
        return {{"fileName", name}, {"fileKey", key}, {"fileSize", "10"}, {"fileExtension", "jpg"}, {"fileType", "6"}};
    }
};

TEST_F(CloudDiskServerTest, TakesOnlyUploadedFilesOfAKnownLessonFromATeacher)
{
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    struct Case {
        const char* lessonId;
        QJsonArray files;
        const char* state;
        const char16_t* message;
    };
    // Each row is lesson, files, expected state and message: two uploaded files are taken, an
    // empty list is refused, one unfinished file refuses the whole list, and an unknown lesson id
    // is refused.
    const QList<Case> cases{
        {"70001", {file("k1"), file("k2", "b.jpg")}, "1", u"上传成功"},
        {"70001", {}, "0", u"请选择要上传的文件"},
        {"70001", {file("k1"), file("")}, "0", u"文件未上传完成"},
        {"70001", {file("k1", "")}, "0", u"文件未上传完成"},
        {"99999", {file("k1")}, "0", u"课时不存在"},
    };
    for (const Case& c : cases) {
        // The label is lesson id and file count, which two rows share ("70001 2"), so a failure
        // there is told apart by the message too.
        SCOPED_TRACE(std::string(c.lessonId) + " " + std::to_string(c.files.size()));
        const auto r = send(QStringLiteral("cloudteach/uploadFileToCloudDisk"), {{"lessonId", c.lessonId}, {"resources", c.files}});
        EXPECT_EQ(r->state, QLatin1String(c.state));
        EXPECT_EQ(r->message, QString::fromUtf16(c.message));
    }
    // The same request that a teacher had accepted is refused once the session belongs to a
    // student.
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    const auto r = send(QStringLiteral("cloudteach/uploadFileToCloudDisk"), {{"lessonId", "70001"}, {"resources", QJsonArray{file("k1")}}});
    EXPECT_EQ(r->state, QStringLiteral("0"));
}

TEST_F(CloudDiskServerTest, TheFirstTimeTeacherStartsEmptyAndIsSetUpAfterFinishing)
{
    ASSERT_TRUE(signIn(QStringLiteral("newteacher")));
    QString status;
    // Reads the stored account directly inside withState rather than through a request: status "2"
    // before finishing set-up, "1" after.
    server().withState([&](dev::DevState& s) { status = dev::DevSchoolStore(s).account("newteacher")->user.value("status").toString(); });
    EXPECT_EQ(status, QStringLiteral("2"));
    EXPECT_EQ(send(QStringLiteral("member/userInitFinished"), {})->state, QStringLiteral("1"));
    server().withState([&](dev::DevState& s) { status = dev::DevSchoolStore(s).account("newteacher")->user.value("status").toString(); });
    EXPECT_EQ(status, QStringLiteral("1"));
}

// However the class list names a class again, the task counts its students once.
TEST_F(CloudDiskServerTest, APublishedTaskCountsEachClassOnce)
{
    const int port = server().port();
    const devwire::Session teacher = devwire::signIn(port, QStringLiteral("teacher"));
    // Four spellings of one class: a repeated comma list, one with spaces and a trailing comma, an
    // array mixing a string with an object, and an array mixing a number with a string.
    const QList<QJsonValue> classLists{"302,302", " 302 ,302,", QJsonArray{"302", QJsonObject{{"classId", "302"}}}, QJsonArray{302, "302"}};
    for (const QJsonValue& classes : classLists) {
        // The value is wrapped in an array because QJsonDocument serialises only arrays or
        // objects, not a bare string.
        SCOPED_TRACE(QJsonDocument(QJsonArray{classes}).toJson(QJsonDocument::Compact).toStdString());
        const QJsonObject publish{{"unitId", "70001"}, {"taskType", "4"}, {"classes", classes}, {"requireCommitTime", "1"}, {"content", "读课文"}};
        ASSERT_EQ(devwire::call(port, QStringLiteral("cloudteach/PublishTask"), teacher.with(publish)).value("state").toString(), QStringLiteral("1"));
        const QJsonObject newest =
            devwire::call(port, QStringLiteral("cloudteach/GetMyTasks"), teacher.with({{"timeline", "0"}})).value("taskItems").toArray().first().toObject();
        EXPECT_EQ(newest.value("classes").toArray().size(), 1);
        // One class entry and class 302's eleven students, counted once however often it was
        // named.
        EXPECT_EQ(newest.value("studentCount").toString(), QStringLiteral("11"));
        // Moves the server clock on so each pass's task is published later than the one before.
        server().advanceClock(1000);
    }
}

} // namespace DevCloudDiskServerTest
