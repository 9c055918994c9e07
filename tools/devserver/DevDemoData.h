#pragma once
// The demo school shared by notifications, cloud teaching and the learning centre: its classes,
// students, teachers and whose children are whose (data/school.json).
#include "DevHandlerSupport.h"

namespace dev::demo {

QJsonObject school(DevState& s);

// The students this user may see the learning apps of: a student sees themself, a parent their
// children.
QStringList visibleStudents(DevState& s, const QString& userId);

// The students of a class, and its name.
QJsonArray classStudents(DevState& s, const QString& classId);
QString className(DevState& s, const QString& classId);

// The classes a teacher teaches (class id → "1" when the teacher manages it): the demo data's,
// as changed since by adding and removing classes (DevState::store["teacherClasses"]).
QJsonObject teacherClasses(DevState& s, const QString& teacherId);
// The class-list answer: a teacher's classes, every class of the school, or the classes of a
// student or of a parent's children.
QJsonObject classList(DevState& s, const QString& userId, bool allClasses);

} // namespace dev::demo
