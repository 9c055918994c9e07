/*
 * Signs in as a teacher before each test and checks the cloud-teach HTTP tool: every operation
 * posts its own path with the caller's keys, and answers map into lesson trees, textbook grades,
 * set-up textbooks, class lists, task pages and lesson resources. Several tests change server data
 * with one call and read it back with another, so the order of calls inside a test matters. The
 * last test signs in again as a student.
 */
#include "ToolCallTest.h"
#include "ZVBookModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVGetClass.h"
#include "ZVGetCloudLessonModel.h"
#include "ZVGetCloudResourceModel.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVGetCourseModel.h"
#include "ZVGetSetTextbookModel.h"
#include "ZVGetTextbookModel.h"
#include "ZVGradeModel2.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVResourceModel.h"
#include "ZVWork.h"
#include "ZVWorkListResult.h"

#include <type_traits>

// A namespace of its own: the test files of a folder are compiled together.
namespace cloud_teach_tool_test {

using namespace zvtest;
using Tool = ZVCloudTeachRequestHTTPTool;
using Base = ZVBaseHTTPResult;
using Op = ToolOp;

namespace {

// Signing in happens in SetUp, so no test or row here signs in itself; a failed sign-in stops the
// test before its body runs.
class CloudTeachToolTest : public ToolCallTest {
protected:
    void SetUp() override
    {
        ToolCallTest::SetUp();
        ASSERT_TRUE(signIn("teacher"));
    }
};

// Flattens the class ids of every grade, in answer order, so lists can be compared whole.
QStringList classIds(const ZVGetClass& page)
{
    QStringList out;
    for (const auto& g : page.grades)
        for (const auto& c : g->classes)
            out.append(c->classId);
    return out;
}

} // namespace

TEST_F(CloudTeachToolTest, EveryOperationPostsItsPathWithExactlyTheCallersKeys)
{
    struct Case {
        const char* what;
        Op op;
        QString path;
        QJsonObject keys;
    };
    // The publish row passes every key the publish call takes, empty ones included, since the body
    // must match these keys exactly.
    const std::vector<Case> cases = {
        {"subjects", Tool::getCourseWithParam, "member/GetCourses", {{"isGetAllSubject", "1"}}},
        {"textbooks", Tool::getTextbookWithParam, "member/GetMaterialByGradeAndCourse", {{"subjectId", "1"}}},
        {"add a textbook", Tool::addOrEditCourseAndTextbookWithParam, "member/ModifyMaterialForUser",
         {{"oldBookId", ""}, {"bookId", "b3102"}, {"isMain", "0"}}},
        {"remove a textbook", Tool::deleteCourseAndTextbookWithParam, "member/DeleteMaterialForUser", {{"bookId", "b3201"}, {"isMain", "0"}}},
        {"set-up textbooks", Tool::getSetTextbookWithParam, "member/GetMaterialsByUserid", {}},
        {"add a class", Tool::addTeacherClassWithParam, "member/teacherAddClass", {{"classId", "401"}}},
        {"remove a class", Tool::deleteTeacherClassWithParam, "member/deleteTeacherClass", {{"classId", "301"}}},
        {"lesson tree", Tool::getCloudLessonWithParam, "cloudteach/GetYunLesson", {{"bookId", "b3101"}, {"type", "1"}}},
        {"publish classes", Tool::getPublishWorkClassWithParam, "cloudteach/getPublishWorkClass", {}},
        {"lesson resources", Tool::getCloudResourceWithParam, "cloudteach/GetResources", {{"lessonId", "70001"}, {"type", "1"}}},
        {"lesson works", Tool::getCloudTeachWorkWithParam, "cloudteach/getWork", {{"lessonId", "70001"}, {"bookId", "b3101"}, {"resourceType", "2"}}},
        {"publish", Tool::sendCloudTeachResourceWithParam, "cloudteach/PublishTask",
         {{"unitId", "u31012"}, {"taskType", "3"}, {"taskItemIds", "w700071"}, {"publishTime", "0"}, {"workType", "1"},
          {"requireCommitTime", "1766000000000"}, {"requireCommitType", "1"}, {"needArchive", "0"}, {"panfileIds", ""},
          {"englishWords", ""}, {"content", "同步课堂:秋天的雨"}, {"classes", "302"}}},
        {"published tasks", Tool::getCloudTeachWithParam, "cloudteach/GetMyTasks", {{"timeline", "0"}}},
        {"delete a task", Tool::deleteCloudTeachWithParam, "cloudteach/DeleteTask", {{"taskId", "5001"}, {"taskType", "5"}}},
        {"set-up finished", Tool::teacherInitFinishedWithParam, "member/userInitFinished", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike the cloud-learn table there is no signIn per row; every row runs as the teacher
        // signed in by SetUp.
        expectPostsPathWithExactlyTheseKeys(c.op, c.path, "userId", c.keys);
    }
}

TEST_F(CloudTeachToolTest, TheLessonTreeMapsBookUnitsAndLessons)
{
    // Book b3101 with type 1 is expected to come back with three units, the second holding four
    // lessons.
    auto answer = callTool<ZVGetCloudLessonModel>(Tool::getCloudLessonWithParam, ZVBaseHTTPParam::paramWithDict({{"bookId", "b3101"}, {"type", "1"}}));
    ASSERT_TRUE(answer.result->book);
    const ZVBookModel& book = *answer.result->book;
    EXPECT_EQ(book.bookName, u"人教版语文三年级上册");
    EXPECT_EQ(book.isSyncClass, u"1");
    EXPECT_TRUE(book.smallUrl.startsWith(server().baseURL()));
    ASSERT_EQ(book.units.size(), 3);
    EXPECT_EQ(book.units[1]->unitName, u"第二单元");
    ASSERT_EQ(book.units[1]->lessons.size(), 4);
    EXPECT_EQ(book.units[1]->lessons[2]->lessonName, u"6 秋天的雨");
    EXPECT_FALSE(book.units[1]->lessons[2]->lessonId.isEmpty());

    // Without a textbook the main one is meant.
    auto main = callTool<ZVGetCloudLessonModel>(Tool::getCloudLessonWithParam, ZVBaseHTTPParam::paramWithDict({{"type", "1"}}));
    ASSERT_TRUE(main.result->book);
    EXPECT_EQ(main.result->book->bookId, u"b3101");

    // A queued answer with state 1 and no book must map to a null book rather than an empty one.
    server().queueAnswer("cloudteach/GetYunLesson", {{"state", "1"}});
    auto empty = callTool<ZVGetCloudLessonModel>(Tool::getCloudLessonWithParam, ZVBaseHTTPParam::paramWithDict({{"type", "1"}}));
    EXPECT_FALSE(empty.result->book);
}

TEST_F(CloudTeachToolTest, GradesOfTheTextbookAnswerAreGradeModel2WithTextbooks)
{
    // Checked at compile time: changing the element type of grades breaks the build before any
    // test runs.
    static_assert(std::is_same_v<decltype(ZVGetTextbookModel::grades), QList<std::shared_ptr<ZVGradeModel2>>>);
    // Subject 1 is expected to give two grades, the first of them grade 3 with two books.
    auto answer = callTool<ZVGetTextbookModel>(Tool::getTextbookWithParam, ZVBaseHTTPParam::paramWithDict({{"subjectId", "1"}}));
    ASSERT_EQ(answer.result->grades.size(), 2);
    const ZVGradeModel2& third = *answer.result->grades[0];
    EXPECT_EQ(third.gradeId, u"3");
    EXPECT_EQ(third.gradeName, u"三年级");
    ASSERT_EQ(third.books.size(), 2);
    EXPECT_EQ(third.books[1]->bookName, u"人教版语文三年级下册");
    EXPECT_EQ(third.books[1]->subjectName, u"语文");
}

TEST_F(CloudTeachToolTest, ChoosingTheMainTextbookKeepsOnlyOneMain)
{
    // Adding b3201 as main, with no old book, must leave it as the only main textbook afterwards.
    auto set = callTool<Base>(Tool::addOrEditCourseAndTextbookWithParam,
                              ZVBaseHTTPParam::paramWithDict({{"oldBookId", ""}, {"bookId", "b3201"}, {"isMain", "1"}}));
    ASSERT_EQ(set.result->state, u"1");
    auto books = callTool<ZVGetSetTextbookModel>(Tool::getSetTextbookWithParam, ZVBaseHTTPParam::paramWithDict({}));
    QStringList mains;
    for (const auto& b : books.result->books)
        if (b->isMain == u"1")
            mains.append(b->bookId);
    EXPECT_EQ(mains, QStringList{"b3201"});

    // Editing a pair replaces its textbook.
    callTool<Base>(Tool::addOrEditCourseAndTextbookWithParam, ZVBaseHTTPParam::paramWithDict({{"oldBookId", "b3101"}, {"bookId", "b3102"}, {"isMain", "0"}}));
    books = callTool<ZVGetSetTextbookModel>(Tool::getSetTextbookWithParam, ZVBaseHTTPParam::paramWithDict({}));
    QStringList ids;
    for (const auto& b : books.result->books)
        ids.append(b->bookId);
    // The teacher's English textbook stays beside them.
    EXPECT_EQ(ids, QStringList({"b3201", "b3301", "b3102"}));
    // The replaced entry must carry the new book's own semester description, not the old one's.
    EXPECT_EQ(books.result->books[2]->semesterDesc, u"下册");
}

TEST_F(CloudTeachToolTest, ClassesAddedAndRemovedShowInTheClassLists)
{
    // Classes are read through the notification tool's class list, with isGetAllClass 0, to see
    // the teacher's own classes.
    auto classes = [&] {
        return classIds(*callTool<ZVGetClass>(ZVNoticationHTTPTool::getClassWithParam,
                                              ZVBaseHTTPParam::paramWithDict({{"isGetAllClass", "0"}}))
                             .result);
    };
    EXPECT_EQ(classes(), QStringList({"301", "302"}));
    callTool<Base>(Tool::addTeacherClassWithParam, ZVBaseHTTPParam::paramWithDict({{"classId", "401"}}));
    callTool<Base>(Tool::deleteTeacherClassWithParam, ZVBaseHTTPParam::paramWithDict({{"classId", "301"}}));
    // Adding 401 and removing 301 turns 301, 302 into 302, 401.
    EXPECT_EQ(classes(), QStringList({"302", "401"}));
    auto publishable = callTool<ZVGetClass>(Tool::getPublishWorkClassWithParam, ZVBaseHTTPParam::paramWithDict({}));
    // The classes offered for publishing must follow the same change.
    EXPECT_EQ(classIds(*publishable.result), QStringList({"302", "401"}));

    // The class the teacher manages cannot be dropped.
    auto managed = callTool<Base>(Tool::deleteTeacherClassWithParam, ZVBaseHTTPParam::paramWithDict({{"classId", "302"}}));
    EXPECT_EQ(managed.result->state, u"0");
}

TEST_F(CloudTeachToolTest, APublishedTaskHeadsTheTaskListUntilDeleted)
{
    // Publishing to two classes, 302 and 301, with no task items.
    auto published = callTool<Base>(Tool::sendCloudTeachResourceWithParam,
                                    ZVBaseHTTPParam::paramWithDict({{"unitId", "u31013"}, {"taskType", "1"}, {"taskItemIds", ""}, {"publishTime", "0"},
                                                                    {"workType", "1"}, {"requireCommitTime", "1766000000000"},
                                                                    {"requireCommitType", "1"}, {"needArchive", "0"}, {"panfileIds", ""},
                                                                    {"englishWords", ""}, {"content", "预习《去年的树》"}, {"classes", "302,301"}}));
    ASSERT_EQ(published.result->state, u"1");
    auto page = callTool<ZVWorkListResult>(Tool::getCloudTeachWithParam, ZVBaseHTTPParam::paramWithDict({{"timeline", "0"}}));
    // The new task heads the first page, of four tasks.
    ASSERT_EQ(page.result->taskItems.size(), 4);
    ZVWork& first = *page.result->taskItems[0];
    EXPECT_EQ(first.content(), u"预习《去年的树》");
    EXPECT_EQ(first.studentCount(), u"17");
    EXPECT_EQ(first.classes.size(), 2);

    // The next page starts after the last task shown.
    const QString last = page.result->taskItems[3]->publishTime;
    auto next = callTool<ZVWorkListResult>(Tool::getCloudTeachWithParam, ZVBaseHTTPParam::paramWithDict({{"timeline", last}}));
    EXPECT_TRUE(next.result->taskItems.isEmpty());

    // The delete uses the id of the task just published, so afterwards the page drops back to
    // three tasks.
    callTool<Base>(Tool::deleteCloudTeachWithParam, envelope(signedKeys("userId", {{"taskId", first.taskId()}, {"taskType", "1"}})));
    page = callTool<ZVWorkListResult>(Tool::getCloudTeachWithParam, ZVBaseHTTPParam::paramWithDict({{"timeline", "0"}}));
    EXPECT_EQ(page.result->taskItems.size(), 3);
}

TEST_F(CloudTeachToolTest, LessonResourcesMapToResourceRecordsOfTheAskedType)
{
    // Type 0 asks for every resource of the lesson.
    auto all = callTool<ZVGetCloudResourceModel>(Tool::getCloudResourceWithParam, ZVBaseHTTPParam::paramWithDict({{"lessonId", "70001"}, {"type", "0"}}));
    ASSERT_EQ(all.result->state, u"1") << all.result->message.toStdString();
    ASSERT_EQ(all.result->resources.size(), 4);
    QStringList keys;
    for (const auto& r : all.result->resources)
        keys.append(r->fileKey);
    // Four keys before and after removing duplicates shows each of the four resources has its own
    // file key.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 4);

    // Type 3 narrows the same lesson to its one audio resource.
    auto audio = callTool<ZVGetCloudResourceModel>(Tool::getCloudResourceWithParam, ZVBaseHTTPParam::paramWithDict({{"lessonId", "70001"}, {"type", "3"}}));
    ASSERT_EQ(audio.result->resources.size(), 1);
    const ZVResourceModel& reading = *audio.result->resources[0];
    EXPECT_EQ(reading.fileType, u"5");
    EXPECT_EQ(reading.fileExtension, u"mp3");
    EXPECT_EQ(reading.totalTime, u"95");
    EXPECT_TRUE(reading.fileName.endsWith(u"课文朗读.mp3"));
    // The file name must have its {lesson} placeholder filled in, not passed through.
    EXPECT_FALSE(reading.fileName.contains(u"{lesson}"));
    EXPECT_FALSE(reading.diskId.isEmpty());
    EXPECT_TRUE(reading.url.startsWith(server().baseURL()));

    // An unknown lesson must fail with state 0 and leave the resource list empty.
    auto unknown = callTool<ZVGetCloudResourceModel>(Tool::getCloudResourceWithParam, ZVBaseHTTPParam::paramWithDict({{"lessonId", "no-such"}, {"type", "0"}}));
    EXPECT_EQ(unknown.result->state, u"0");
    EXPECT_TRUE(unknown.result->resources.isEmpty());
}

TEST_F(CloudTeachToolTest, OnlyTeachersUseCloudTeaching)
{
    // Signing in as a student replaces the teacher signed in by SetUp.
    ASSERT_TRUE(signIn("student"));
    auto answer = callTool<ZVGetCourseModel>(Tool::getCourseWithParam, ZVBaseHTTPParam::paramWithDict({{"isGetAllSubject", "1"}}));
    EXPECT_EQ(answer.result->state, u"0");
    EXPECT_TRUE(answer.result->subjects.isEmpty());
}

} // namespace cloud_teach_tool_test
