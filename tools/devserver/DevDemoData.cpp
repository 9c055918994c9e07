/*
 * Builds the school answers from DevSchoolStore. school() assembles the whole school: classes with
 * their students, each student's class, parents, children, teachers and groups. The small wrappers
 * pass straight through to the store. classList() picks a map of class id to manager flag, and
 * gradesWith() trims the school's grade tree to those classes. Each call builds a fresh
 * DevSchoolStore over the shared DevState, with nothing cached between calls.
 */
#include "DevDemoData.h"
#include "model/DevSchoolStore.h"

namespace dev::demo {

namespace {

// Grades with the given classes, in the school's order.
QJsonArray gradesWith(DevState& s, const QJsonObject& managerByClass)
{
    // Grade and class order follow the store. Classes missing from managerByClass are dropped, and
    // so is any grade left with no classes.
    const DevSchoolStore school(s);
    QJsonArray grades;
    for (const QJsonValue& g : school.grades()) {
        const QJsonObject grade = g.toObject();
        QJsonArray classes;
        for (const QJsonValue& c : grade.value(QStringLiteral("classes")).toArray()) {
            const QString id = c.toString();
            if (!managerByClass.contains(id))
                continue;
            classes.append(QJsonObject{{QStringLiteral("classId"), id},
                                       {QStringLiteral("className"), className(s, id)},
                                       {QStringLiteral("userCount"), QString::number(school.studentCount(id))},
                                       {QStringLiteral("isManager"), managerByClass.value(id).toString()}});
        }
        if (!classes.isEmpty())
            grades.append(QJsonObject{{QStringLiteral("gradeId"), str(grade, "gradeId")},
                                      {QStringLiteral("gradeName"), str(grade, "gradeName")},
                                      {QStringLiteral("classes"), classes}});
    }
    return grades;
}

QJsonObject personJSON(const DevPerson& p)
{
    return {{QStringLiteral("userId"), p.userId}, {QStringLiteral("userName"), p.name}, {QStringLiteral("userHead"), p.head}};
}

} // namespace

QJsonObject school(DevState& s)
{
    const DevSchoolStore store(s);
    QJsonObject classes;
    for (const QString& id : store.classIds())
        classes.insert(id, QJsonObject{{QStringLiteral("className"), className(s, id)}, {QStringLiteral("students"), classStudents(s, id)}});
    QJsonObject parents, children, studentClass;
    for (const QString& id : store.classIds()) {
        for (const DevPerson& student : store.studentsOf(id)) {
            // A student listed under two classes keeps the later class id, since insert replaces
            // an existing key.
            studentClass.insert(student.userId, id);
            const QStringList mine = store.parentsOf(student.userId);
            // Only the first parent is recorded per student, while the children map lists every
            // student under each of their parents.
            if (!mine.isEmpty())
                parents.insert(student.userId, personJSON(store.person(mine.first())));
            for (const QString& parent : mine) {
                // The list is copied out, appended to and written back, because the value read
                // from a QJsonObject is a copy and appending alone would leave children unchanged.
                QJsonArray list = children.value(parent).toArray();
                list.append(student.userId);
                children.insert(parent, list);
            }
        }
    }
    QJsonArray teachers;
    for (const DevPerson& t : store.teachers()) {
        QJsonObject o = personJSON(t);
        o.insert(QStringLiteral("positionName"), t.position);
        teachers.append(o);
    }
    return {{QStringLiteral("school"), QJsonObject{{QStringLiteral("schoolId"), store.schoolId()}, {QStringLiteral("schoolName"), store.schoolName()}}},
            {QStringLiteral("grades"), store.grades()},
            {QStringLiteral("classes"), classes},
            {QStringLiteral("studentClass"), studentClass},
            {QStringLiteral("parents"), parents},
            {QStringLiteral("children"), children},
            {QStringLiteral("teachers"), teachers},
            {QStringLiteral("groups"), store.groups()}};
}

QStringList visibleStudents(DevState& s, const QString& userId) { return DevSchoolStore(s).visibleStudents(userId); }

QJsonArray classStudents(DevState& s, const QString& classId)
{
    QJsonArray out;
    for (const DevPerson& p : DevSchoolStore(s).studentsOf(classId))
        out.append(personJSON(p));
    return out;
}

QString className(DevState& s, const QString& classId) { return DevSchoolStore(s).classRecord(classId).className; }

QJsonObject teacherClasses(DevState& s, const QString& teacherId) { return DevSchoolStore(s).teacherClasses(teacherId); }

QJsonObject classList(DevState& s, const QString& userId, bool allClasses)
{
    const DevSchoolStore store(s);
    QJsonObject chosen;
    if (allClasses) {
        const QJsonObject mine = teacherClasses(s, userId);
        for (const QString& id : store.classIds())
            chosen.insert(id, mine.value(id).toString(QStringLiteral("0")));
    } else if (store.dutyOf(userId) == u"TEACHER") {
        chosen = teacherClasses(s, userId);
    } else {
        // Any user whose duty is not TEACHER gets the classes of the students they can see, each
        // marked "0".
        for (const QString& st : visibleStudents(s, userId)) {
            const QString classId = store.classOf(st);
            // Students without a class are skipped, and classes shared by several children
            // collapse into one key.
            if (!classId.isEmpty())
                chosen.insert(classId, QStringLiteral("0"));
        }
    }
    return {{QStringLiteral("grades"), gradesWith(s, chosen)}};
}

} // namespace dev::demo
