/*
 * Keeps the school's subjects, textbooks with their units and lessons, and each teacher's chosen
 * textbooks in SQL tables reached through m_s. createTables and seed are registered with a
 * DevStoreSchema: seed copies cloudteach.json into the tables and keeps the file's order in the
 * sort columns. Each textbook is stored whole as JSON text, and its units and lessons are also
 * flattened into the lessons table, so an id alone finds the book and subject. A teacher's
 * subjects are derived from their textbooks, not stored.
 */
#include "DevSetupStore.h"
#include "DevDatabase.h"
#include "DevServer.h"

namespace dev {

namespace {

void createTables(DevState& s)
{
    // Units share the lessons table with lessons: a unit's row has is_unit 1, and its lesson_id
    // and lesson_name repeat its unit_id and unit_name. That lets lesson() answer for either kind
    // of id.
    for (const char* ddl : {
             "CREATE TABLE subjects(subject_id TEXT PRIMARY KEY, subject_name TEXT NOT NULL, sort INTEGER NOT NULL)",
             "CREATE TABLE books(book_id TEXT PRIMARY KEY, subject_id TEXT NOT NULL REFERENCES subjects(subject_id), book_json TEXT NOT NULL,"
             " sort INTEGER NOT NULL)",
             "CREATE INDEX books_subject ON books(subject_id, sort)",
             // Units and lessons of every textbook, so that one is found by its id.
             "CREATE TABLE lessons(lesson_id TEXT PRIMARY KEY, lesson_name TEXT NOT NULL, unit_id TEXT NOT NULL, unit_name TEXT NOT NULL,"
             " book_id TEXT NOT NULL REFERENCES books(book_id), is_unit INTEGER NOT NULL DEFAULT 0)",
             "CREATE TABLE teacher_books(teacher_id TEXT NOT NULL, book_id TEXT NOT NULL REFERENCES books(book_id), is_main TEXT NOT NULL DEFAULT '0',"
             " sort INTEGER NOT NULL, PRIMARY KEY(teacher_id, book_id))",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

void seed(DevState& s)
{
    const QJsonObject teach = s.loadData(QStringLiteral("cloudteach.json"));
    // One counter serves subjects and then books, so books continue numbering after the last
    // subject. Order within each table is still the file's order, which is all that ORDER BY sort
    // needs.
    int sort = 0;
    for (const QJsonValue v : teach.value(QStringLiteral("subjects")).toArray())
        Sql::run(s, QStringLiteral("INSERT INTO subjects(subject_id, subject_name, sort) VALUES(?, ?, ?)"),
                 {jsonField(v.toObject(), "subjectId"), jsonField(v.toObject(), "subjectName"), ++sort});
    for (const QJsonValue v : teach.value(QStringLiteral("books")).toArray()) {
        const QJsonObject b = v.toObject();
        Sql::run(s, QStringLiteral("INSERT INTO books(book_id, subject_id, book_json, sort) VALUES(?, ?, ?, ?)"),
                 {jsonField(b, "bookId"), jsonField(b, "subjectId"), jsonText(b), ++sort});
        for (const QJsonValue u : b.value(QStringLiteral("units")).toArray()) {
            const QJsonObject unit = u.toObject();
            // INSERT OR IGNORE keeps the first row for an id that appears again, in another unit
            // or book, instead of failing the seed.
            Sql::run(s, QStringLiteral("INSERT OR IGNORE INTO lessons(lesson_id, lesson_name, unit_id, unit_name, book_id, is_unit) VALUES(?, ?, ?, ?, ?, 1)"),
                     {jsonField(unit, "unitId"), jsonField(unit, "unitName"), jsonField(unit, "unitId"), jsonField(unit, "unitName"), jsonField(b, "bookId")});
            for (const QJsonValue l : unit.value(QStringLiteral("lessons")).toArray())
                Sql::run(s, QStringLiteral("INSERT OR IGNORE INTO lessons(lesson_id, lesson_name, unit_id, unit_name, book_id) VALUES(?, ?, ?, ?, ?)"),
                         {jsonField(l.toObject(), "lessonId"), jsonField(l.toObject(), "lessonName"), jsonField(unit, "unitId"), jsonField(unit, "unitName"), jsonField(b, "bookId")});
        }
    }
    const QJsonObject teacherBooks = teach.value(QStringLiteral("teacherBooks")).toObject();
    for (auto it = teacherBooks.begin(); it != teacherBooks.end(); ++it) {
        // Each teacher's sort restarts at 1, so the list order is per teacher.
        int n = 0;
        for (const QJsonValue v : it.value().toArray())
            Sql::run(s, QStringLiteral("INSERT INTO teacher_books(teacher_id, book_id, is_main, sort) VALUES(?, ?, ?, ?)"),
                     {it.key(), jsonField(v.toObject(), "bookId"), jsonField(v.toObject(), "isMain"), ++n});
    }
}

const DevStoreSchema setupSchema(10, "setup", createTables, seed);

} // namespace

QJsonArray DevSetupStore::subjects() const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT subject_id, subject_name FROM subjects ORDER BY sort"));
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("subjectId"), q.text(0)}, {QStringLiteral("subjectName"), q.text(1)}});
    return out;
}

QString DevSetupStore::subjectName(const QString& subjectId) const
{
    // With no such subject the scalar falls back to an empty QString.
    return Sql::scalar(m_s, QStringLiteral("SELECT subject_name FROM subjects WHERE subject_id = ?"), {subjectId}, QString()).toString();
}

QString DevSetupStore::subjectIdNamed(const QString& subjectName) const
{
    // Subject names are not unique in the schema, so the earliest in the school's order wins.
    return Sql::scalar(m_s, QStringLiteral("SELECT subject_id FROM subjects WHERE subject_name = ? ORDER BY sort LIMIT 1"), {subjectName}, QString()).toString();
}

std::optional<QJsonObject> DevSetupStore::book(const QString& bookId) const
{
    Sql q(m_s, QStringLiteral("SELECT book_json FROM books WHERE book_id = ?"));
    q.bind(bookId);
    if (!q.next())
        return std::nullopt;
    // The book is the JSON as the demo data gave it, units and lessons included. Renaming a lesson
    // in the lessons table does not change this copy.
    return q.object(0);
}

QList<QJsonObject> DevSetupStore::books() const
{
    QList<QJsonObject> out;
    Sql q(m_s, QStringLiteral("SELECT book_json FROM books ORDER BY sort"));
    while (q.next())
        out.append(q.object(0));
    return out;
}

DevLesson DevSetupStore::lesson(const QString& lessonOrUnitId) const
{
    // Inner joins: a lesson whose book or subject row is absent is treated like an unknown id and
    // gives an empty DevLesson.
    Sql q(m_s, QStringLiteral("SELECT l.lesson_id, l.lesson_name, l.unit_id, l.unit_name, l.book_id, b.subject_id, s.subject_name FROM lessons l"
                              " JOIN books b ON b.book_id = l.book_id JOIN subjects s ON s.subject_id = b.subject_id WHERE l.lesson_id = ?"));
    q.bind(lessonOrUnitId);
    if (!q.next())
        return {};
    return {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)};
}

QJsonArray DevSetupStore::teacherBooks(const QString& teacherId) const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT book_id, is_main FROM teacher_books WHERE teacher_id = ? ORDER BY sort"));
    q.bind(teacherId);
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("bookId"), q.text(0)}, {QStringLiteral("isMain"), q.text(1)}});
    return out;
}

void DevSetupStore::setTeacherBooks(const QString& teacherId, const QJsonArray& books) const
{
    // The list is replaced whole. Deleting first removes books left out of the new array, and sort
    // restarts at 1 in the array's order.
    Sql::run(m_s, QStringLiteral("DELETE FROM teacher_books WHERE teacher_id = ?"), {teacherId});
    int n = 0;
    for (const QJsonValue v : books)
        Sql::run(m_s, QStringLiteral("INSERT OR REPLACE INTO teacher_books(teacher_id, book_id, is_main, sort) VALUES(?, ?, ?, ?)"),
                 {teacherId, jsonField(v.toObject(), "bookId"), jsonField(v.toObject(), "isMain"), ++n});
}

QJsonArray DevSetupStore::teacherSubjects(const QString& teacherId) const
{
    QJsonArray out;
    // One row per subject. is_main is text, so '1' sorts above '0' and a subject holding the main
    // book comes first; ties fall to the subject's earliest book. Example: math at sort 1 (is_main
    // '0') and Chinese at sort 2 (is_main '1') come out as Chinese, then math.
    Sql q(m_s, QStringLiteral("SELECT s.subject_id, s.subject_name FROM teacher_books t JOIN books b ON b.book_id = t.book_id"
                              " JOIN subjects s ON s.subject_id = b.subject_id WHERE t.teacher_id = ?"
                              " GROUP BY s.subject_id ORDER BY MAX(t.is_main) DESC, MIN(t.sort)"));
    q.bind(teacherId);
    while (q.next())
        out.append(QJsonObject{{QStringLiteral("subjectId"), q.text(0)}, {QStringLiteral("subjectName"), q.text(1)}});
    return out;
}

} // namespace dev
