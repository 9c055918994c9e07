// The local school gives each file the type of its extension, the code the app picks the file's
// tile and what opens it by: the demo's files, and those handed in, published or put on a cloud
// disk under another type.
#include "DevWire.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QMap>

namespace DevFileTypeServerTest {

// The app's codes: "2" a presentation, "3" a Word document, "4" a video, "5" a sound, "6" a
// picture, "1" any other file.
const QMap<QString, QString> kTypeOf{{"ppt", "2"}, {"pptx", "2"}, {"docx", "3"}, {"doc", "3"}, {"mp4", "4"}, {"mp3", "5"},
                                     {"wav", "5"}, {"jpg", "6"},  {"png", "6"},  {"pdf", "1"}, {"xlsx", "1"}};

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

class FileTypes : public zvtest::ServerTest {
protected:
    QJsonObject call(const devwire::Session& who, const QString& path, const QJsonObject& keys = {})
    {
        return devwire::call(server().port(), path, who.with(keys));
    }
    // Every file of the list carries the type of its extension; the names of those that do not.
    static QStringList mistyped(const QJsonArray& files)
    {
        QStringList wrong;
        for (const QJsonValue v : files) {
            const QJsonObject f = v.toObject();
            const QString extension
                = text(f, "fileExtension").isEmpty() ? QFileInfo(text(f, "fileName")).suffix() : text(f, "fileExtension");
            if (!kTypeOf.contains(extension.toLower()) || text(f, "fileType") != kTypeOf.value(extension.toLower()))
                wrong.append(text(f, "fileName") + u'=' + text(f, "fileType"));
        }
        return wrong;
    }
};

// "我们的学校 作文要求.pdf" and every other file of the demo homework.
TEST_F(FileTypes, TheDemoHomeworksFilesCarryTheTypeOfTheirExtension)
{
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    QJsonArray files;
    QJsonObject keys{{"workStatus", 0}, {"timeline", "0"}};
    for (int page = 0; page < 20; ++page) {
        const QJsonArray works = call(teacher, QStringLiteral("workManager/getMyWorks"), keys).value("works").toArray();
        if (works.isEmpty())
            break;
        for (const QJsonValue w : works)
            for (const QJsonValue f : w.toObject().value("resources").toArray())
                files.append(f);
        keys.insert(QStringLiteral("timeline"), text(works.last().toObject(), "publishTime"));
    }
    ASSERT_GE(files.size(), 5);
    EXPECT_EQ(mistyped(files).join(u',').toStdString(), "");
    bool pdf = false;
    for (const QJsonValue f : files)
        pdf = pdf || text(f.toObject(), "fileName") == u"我们的学校 作文要求.pdf";
    EXPECT_TRUE(pdf);
}

// Whatever type the app sends with a file, the school keeps the one its extension gives.
TEST_F(FileTypes, AFileHandedInPublishedOrPutOnTheCloudDiskTakesTheTypeOfItsExtension)
{
    struct Sent {
        const char* name;
        const char* extension;
        const char* type; // as the app sent it
    };
    const Sent sent[]
        = {{"作文要求.pdf", "pdf", "3"}, {"照片.jpg", "jpg", "4"}, {"朗读.wav", "wav", "4"}, {"课件.pptx", "pptx", "6"}};
    QJsonArray camel, lower;
    int n = 0;
    for (const Sent& s : sent) {
        const QString key = QStringLiteral("kt%1").arg(++n);
        camel.append(QJsonObject{
            {"fileName", s.name}, {"fileKey", key}, {"fileSize", "10"}, {"fileExtension", s.extension}, {"fileType", s.type}});
        lower.append(QJsonObject{
            {"filename", s.name}, {"filekey", key}, {"filesize", "10"}, {"fileextension", s.extension}, {"filetype", s.type}});
    }
    const devwire::Session student = devwire::signIn(server().port(), QStringLiteral("student"));
    ASSERT_EQ(text(call(student, QStringLiteral("cloudWork/CommitCloudWork"),
                        {{"workId", "9001"}, {"workType", "4"}, {"content", "读了"}, {"files", camel}}),
                   "state"),
              QStringLiteral("1"));
    const QJsonObject detail
        = call(student, QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", "9001"}, {"workType", "4"}});
    const QJsonArray handedIn = detail.value("finishInfo").toObject().value("files").toArray();
    EXPECT_EQ(handedIn.size(), camel.size());
    EXPECT_EQ(mistyped(handedIn).join(u',').toStdString(), "") << "handed in";

    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const QJsonObject publish{{"unitId", "70001"},        {"taskType", "4"},     {"classes", "302"},
                              {"requireCommitTime", "1"}, {"content", "读课文"}, {"resources", lower}};
    ASSERT_EQ(text(call(teacher, QStringLiteral("cloudteach/PublishTask"), publish), "state"), QStringLiteral("1"));
    const QJsonObject newest = call(teacher, QStringLiteral("cloudteach/GetMyTasks"), {{"timeline", "0"}})
                                   .value("taskItems")
                                   .toArray()
                                   .first()
                                   .toObject();
    EXPECT_EQ(text(newest, "content"), QStringLiteral("读课文"));
    EXPECT_EQ(newest.value("resources").toArray().size(), lower.size());
    EXPECT_EQ(mistyped(newest.value("resources").toArray()).join(u',').toStdString(), "") << "published";

    ASSERT_EQ(
        text(call(teacher, QStringLiteral("cloudteach/uploadFileToCloudDisk"), {{"lessonId", "70001"}, {"resources", camel}}),
             "state"),
        QStringLiteral("1"));
    QJsonArray onDisk;
    for (const QJsonValue v : call(teacher, QStringLiteral("cloudteach/GetResources"), {{"lessonId", "70001"}, {"type", "0"}})
                                  .value("resources")
                                  .toArray())
        if (text(v.toObject(), "fileKey").startsWith(u"kt"))
            onDisk.append(v);
    EXPECT_EQ(onDisk.size(), camel.size());
    EXPECT_EQ(mistyped(onDisk).join(u',').toStdString(), "") << "on the cloud disk";
}

} // namespace DevFileTypeServerTest
