#pragma once
// The school's subjects and textbooks (units and lessons), and each teacher's set-up: the
// textbooks they teach from, one of them the main one. The subjects a teacher teaches are those
// of their textbooks.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace dev {

struct DevState;

struct DevLesson {
    QString lessonId;
    QString lessonName;
    QString unitId;
    QString unitName;
    QString bookId;
    QString subjectId;
    QString subjectName;
    bool exists() const { return !lessonId.isEmpty(); }
};

class DevSetupStore {
public:
    explicit DevSetupStore(const DevState& s) : m_s(s) {}

    // [{subjectId, subjectName}] of the school, in its order.
    QJsonArray subjects() const;
    QString subjectName(const QString& subjectId) const;
    // The subject of this name, or an empty text.
    QString subjectIdNamed(const QString& subjectName) const;

    // A textbook as the demo data writes it (with its units and lessons), or none.
    std::optional<QJsonObject> book(const QString& bookId) const;
    QList<QJsonObject> books() const;
    // A lesson, or a unit when the id names one (then lessonName is the unit's name).
    DevLesson lesson(const QString& lessonOrUnitId) const;

    // The teacher's textbooks: [{bookId, isMain}] in the teacher's order.
    QJsonArray teacherBooks(const QString& teacherId) const;
    void setTeacherBooks(const QString& teacherId, const QJsonArray& books) const;
    // [{subjectId, subjectName}] of the teacher's textbooks, the main one's first.
    QJsonArray teacherSubjects(const QString& teacherId) const;

private:
    const DevState& m_s;
};

} // namespace dev
