#include "DevDemoData.h"

namespace dev::demo {

namespace {

// Grades with the given classes, in the school's order.
QJsonArray gradesWith(DevState& s, const QJsonObject& managerByClass)
{
    QJsonArray grades;
    for (const QJsonValue& g : school(s).value(QStringLiteral("grades")).toArray()) {
        const QJsonObject grade = g.toObject();
        QJsonArray classes;
        for (const QJsonValue& c : grade.value(QStringLiteral("classes")).toArray()) {
            const QString id = c.toString();
            if (!managerByClass.contains(id))
                continue;
            classes.append(QJsonObject{{QStringLiteral("classId"), id},
                                       {QStringLiteral("className"), className(s, id)},
                                       {QStringLiteral("userCount"), QString::number(classStudents(s, id).size())},
                                       {QStringLiteral("isManager"), managerByClass.value(id).toString()}});
        }
        if (!classes.isEmpty())
            grades.append(QJsonObject{{QStringLiteral("gradeId"), str(grade, "gradeId")},
                                      {QStringLiteral("gradeName"), str(grade, "gradeName")},
                                      {QStringLiteral("classes"), classes}});
    }
    return grades;
}

} // namespace

QJsonObject school(DevState& s) { return dataFile(s, QStringLiteral("school.json")); }

QStringList visibleStudents(DevState& s, const QString& userId)
{
    if (dutyOf(s, userId) == u"STUDENT")
        return {userId};
    QStringList out;
    for (const QJsonValue& v : school(s).value(QStringLiteral("children")).toObject().value(userId).toArray())
        out.append(v.toString());
    return out;
}

QJsonArray classStudents(DevState& s, const QString& classId)
{
    return school(s).value(QStringLiteral("classes")).toObject().value(classId).toObject().value(QStringLiteral("students")).toArray();
}

QString className(DevState& s, const QString& classId)
{
    return str(school(s).value(QStringLiteral("classes")).toObject().value(classId).toObject(), "className");
}

QJsonObject teacherClasses(DevState& s, const QString& teacherId)
{
    const QJsonObject& st = s.store[QStringLiteral("teacherClasses")];
    if (st.contains(teacherId))
        return st.value(teacherId).toObject();
    QJsonObject out;
    for (const QJsonValue& v : school(s).value(QStringLiteral("teacherClasses")).toObject().value(teacherId).toArray())
        out.insert(str(v.toObject(), "classId"), str(v.toObject(), "isManager"));
    return out;
}

QJsonObject classList(DevState& s, const QString& userId, bool allClasses)
{
    QJsonObject chosen;
    const QJsonObject sc = school(s);
    if (allClasses) {
        const QJsonObject mine = teacherClasses(s, userId);
        const QJsonObject all = sc.value(QStringLiteral("classes")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it)
            chosen.insert(it.key(), mine.value(it.key()).toString(QStringLiteral("0")));
    } else if (dutyOf(s, userId) == u"TEACHER") {
        chosen = teacherClasses(s, userId);
    } else {
        const QJsonObject studentClass = sc.value(QStringLiteral("studentClass")).toObject();
        for (const QString& st : visibleStudents(s, userId)) {
            const QString classId = studentClass.value(st).toString();
            if (!classId.isEmpty())
                chosen.insert(classId, QStringLiteral("0"));
        }
    }
    return {{QStringLiteral("grades"), gradesWith(s, chosen)}};
}

} // namespace dev::demo
