/*
 * Declares static request entry points for cloud teaching. Each one takes a ZVBaseHTTPParam, a
 * Success callback typed by the model its answer is read into, and a Failure callback. No member
 * holds state, so the calls need no order among themselves and each can be made on its own.
 */
#pragma once
#include "ZVBaseHTTPResult.h"
#include "ZVBaseHTTPTool.h"

// The models are only declared here because the signatures use them solely as template arguments
// of Success; a caller that reads their fields must include their headers itself.
class ZVGetClass;
class ZVGetCloudLessonModel;
class ZVGetCloudResourceModel;
class ZVGetCloudWorkModel;
class ZVGetCourseModel;
class ZVGetSetTextbookModel;
class ZVGetTextbookModel;
class ZVWorkListResult;

// The teacher's cloud teaching: subjects, textbooks and classes, the lesson tree, lesson works and
// resources, publishing a task, and the teacher's published tasks.
class ZVCloudTeachRequestHTTPTool : public ZVBaseHTTPTool {
public:
    static void getCourseWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCourseModel> success, Failure failure);
    static void getTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVGetTextbookModel> success, Failure failure);
    // Like every call here typed with ZVBaseHTTPResult, its success callback gets only the base
    // result, with no model of its own.
    static void addOrEditCourseAndTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteCourseAndTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void getSetTextbookWithParam(const ZVBaseHTTPParam& param, Success<ZVGetSetTextbookModel> success, Failure failure);
    static void addTeacherClassWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteTeacherClassWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void getCloudLessonWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCloudLessonModel> success, Failure failure);
    static void getCloudTeachWorkWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCloudWorkModel> success, Failure failure);
    static void sendCloudTeachResourceWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void deleteCloudTeachWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void teacherInitFinishedWithParam(const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);

    // Declared apart from the block above; like the rest, it is static and stateless.
    static void getPublishWorkClassWithParam(const ZVBaseHTTPParam& param, Success<ZVGetClass> success, Failure failure);
    static void getCloudResourceWithParam(const ZVBaseHTTPParam& param, Success<ZVGetCloudResourceModel> success, Failure failure);
    // Answers with ZVWorkListResult, not one of the ZVGetCloud models used above.
    static void getCloudTeachWithParam(const ZVBaseHTTPParam& param, Success<ZVWorkListResult> success, Failure failure);
};
