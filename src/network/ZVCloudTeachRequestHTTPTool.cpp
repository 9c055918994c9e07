/*
 * Wraps the teacher-side requests: each method posts its envelope through request to one member or
 * cloudteach path and maps the answer onto a result class. Reads get their own models, while
 * writes to courses and textbooks, classes and tasks, and userInitFinished, map to
 * ZVBaseHTTPResult. request moves a call made off the main thread onto it, and hands any
 * JSON-object answer to the success block whatever its state.
 */
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVGetClass.h"
#include "ZVGetCloudLessonModel.h"
#include "ZVGetCloudResourceModel.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVGetCourseModel.h"
#include "ZVGetSetTextbookModel.h"
#include "ZVGetTextbookModel.h"
#include "ZVWorkListResult.h"

void ZVCloudTeachRequestHTTPTool::getCourseWithParam(const ZVBaseHTTPParam& p, Success<ZVGetCourseModel> s, Failure f)
{ request<ZVGetCourseModel>(QStringLiteral("member/GetCourses"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::getTextbookWithParam(const ZVBaseHTTPParam& p, Success<ZVGetTextbookModel> s, Failure f)
{ request<ZVGetTextbookModel>(QStringLiteral("member/GetMaterialByGradeAndCourse"), p, std::move(s), std::move(f)); }

// Adding and editing share this one path and result class; nothing in this method tells them
// apart.
void ZVCloudTeachRequestHTTPTool::addOrEditCourseAndTextbookWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("member/ModifyMaterialForUser"), p, std::move(s), std::move(f)); }

// Deletions, like the other writes here, answer with only state and message.
void ZVCloudTeachRequestHTTPTool::deleteCourseAndTextbookWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("member/DeleteMaterialForUser"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::getSetTextbookWithParam(const ZVBaseHTTPParam& p, Success<ZVGetSetTextbookModel> s, Failure f)
{ request<ZVGetSetTextbookModel>(QStringLiteral("member/GetMaterialsByUserid"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::addTeacherClassWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("member/teacherAddClass"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::deleteTeacherClassWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("member/deleteTeacherClass"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::getCloudLessonWithParam(const ZVBaseHTTPParam& p, Success<ZVGetCloudLessonModel> s, Failure f)
{ request<ZVGetCloudLessonModel>(QStringLiteral("cloudteach/GetYunLesson"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::getCloudTeachWorkWithParam(const ZVBaseHTTPParam& p, Success<ZVGetCloudWorkModel> s, Failure f)
{ request<ZVGetCloudWorkModel>(QStringLiteral("cloudteach/getWork"), p, std::move(s), std::move(f)); }

// If no answer ever came, the next publish sends the same envelope again through
// ZVUnansweredRequests, keeping its time and sign.
void ZVCloudTeachRequestHTTPTool::sendCloudTeachResourceWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("cloudteach/PublishTask"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::deleteCloudTeachWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("cloudteach/DeleteTask"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::teacherInitFinishedWithParam(const ZVBaseHTTPParam& p, Success<ZVBaseHTTPResult> s, Failure f)
{ request<ZVBaseHTTPResult>(QStringLiteral("member/userInitFinished"), p, std::move(s), std::move(f)); }

// Classes are read into ZVGetClass here, under the cloudteach path rather than member.
void ZVCloudTeachRequestHTTPTool::getPublishWorkClassWithParam(const ZVBaseHTTPParam& p, Success<ZVGetClass> s, Failure f)
{ request<ZVGetClass>(QStringLiteral("cloudteach/getPublishWorkClass"), p, std::move(s), std::move(f)); }

void ZVCloudTeachRequestHTTPTool::getCloudResourceWithParam(const ZVBaseHTTPParam& p, Success<ZVGetCloudResourceModel> s, Failure f)
{ request<ZVGetCloudResourceModel>(QStringLiteral("cloudteach/GetResources"), p, std::move(s), std::move(f)); }

// GetMyTasks is read into ZVWorkListResult, a result class no other method in this file uses.
void ZVCloudTeachRequestHTTPTool::getCloudTeachWithParam(const ZVBaseHTTPParam& p, Success<ZVWorkListResult> s, Failure f)
{ request<ZVWorkListResult>(QStringLiteral("cloudteach/GetMyTasks"), p, std::move(s), std::move(f)); }
