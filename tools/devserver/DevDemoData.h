#pragma once
// The school as the notification, cloud-teaching and learning answers give it, read from the
// school's store (model/DevSchoolStore.h).
#include "DevHandlerSupport.h"

namespace dev::demo {

// The school in the shape of data/school.json, built from the store.
QJsonObject school(DevState& s);

// The students this user may see the learning apps of: a student sees themself, a parent their
// children.
QStringList visibleStudents(DevState& s, const QString& userId);

// The students of a class, and its name.
QJsonArray classStudents(DevState& s, const QString& classId);
QString className(DevState& s, const QString& classId);

// The classes a teacher teaches (class id → "1" when the teacher manages it).
QJsonObject teacherClasses(DevState& s, const QString& teacherId);
// The class-list answer: a teacher's classes, every class of the school, or the classes of a
// student or of a parent's children.
QJsonObject classList(DevState& s, const QString& userId, bool allClasses);

} // namespace dev::demo
