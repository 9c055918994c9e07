/*
 * Serves the teacher side of a lesson from two tables, lesson_resources and lesson_works, which
 * seed() fills once per non-unit lesson from cloudteach.json. lesson_resources holds the school's
 * rows (teacher_id '') and each teacher's uploads (teacher_id set), so every resource query keeps
 * the school's rows and adds only the asking teacher's own. lesson_works ties a work to a lesson
 * and a task type, and it carries the bank id of a score-booster work. lessonBank and lessonOfBank
 * map between a lesson and its bank in both directions. Row readers turn query rows into JSON
 * records keyed as the answers expect.
 */
#include "DevResourceStore.h"
#include "DevDatabase.h"
#include "DevFileTypes.h"
#include "DevServer.h"

#include <QJsonArray>

namespace dev {

namespace {

// Both indexes follow the filter and order of the lesson queries below: resources by lesson,
// teacher and sort, and works by lesson, kind and sort.
void createTables(DevState& s)
{
    for (const char* ddl : {
             "CREATE TABLE lesson_resources(disk_id TEXT PRIMARY KEY, lesson_id TEXT NOT NULL, teacher_id TEXT NOT NULL DEFAULT '',"
             " file_key TEXT NOT NULL, file_name TEXT NOT NULL, resource_type TEXT NOT NULL, file_type TEXT NOT NULL,"
             " file_extension TEXT NOT NULL, file_size TEXT NOT NULL, total_time TEXT NOT NULL DEFAULT '', resolution TEXT NOT NULL DEFAULT '',"
             " small_url TEXT NOT NULL DEFAULT '', url TEXT NOT NULL, added INTEGER NOT NULL, sort INTEGER NOT NULL)",
             "CREATE INDEX lesson_resources_lesson ON lesson_resources(lesson_id, teacher_id, sort)",
             // kind: the task type the work is offered for; a score-booster work is a question bank.
             "CREATE TABLE lesson_works(work_id TEXT PRIMARY KEY, lesson_id TEXT NOT NULL, kind TEXT NOT NULL, work_name TEXT NOT NULL,"
             " work_url TEXT NOT NULL, bank_id TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL)",
             "CREATE INDEX lesson_works_lesson ON lesson_works(lesson_id, kind, sort)",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// Every lesson of every textbook gets the demo's resources, and the works of each kind that are
// not kept to some lessons, named after the lesson; a resource whose address names the lesson
// ("{lessonId}", the courseware) is a file of its own for each lesson. A work's number is its
// place in the file, so the same work of the file has the same id (and page) in every lesson.
void seed(DevState& s)
{
    const QJsonObject teach = s.loadData(QStringLiteral("cloudteach.json"));
    const QJsonArray resources = teach.value(QStringLiteral("resources")).toArray();
    const QJsonArray works = teach.value(QStringLiteral("works")).toArray();
    Sql lessons(s, QStringLiteral("SELECT lesson_id, lesson_name FROM lessons WHERE is_unit = 0 ORDER BY rowid"));
    const qint64 now = s.now();
    while (lessons.next()) {
        const QString lessonId = lessons.text(0), lesson = lessons.text(1);
        // n restarts for each lesson, so a resource's number is its place in the file and the same
        // in every lesson.
        int n = 0;
        for (const QJsonValue v : resources) {
            const QJsonObject r = typedFile(v.toObject());
            ++n;
            // Ids join the lesson id and the number: lesson "L3", second resource gives disk id
            // "L32" and file key "resL3x2".
            Sql::run(s,
                     QStringLiteral("INSERT INTO lesson_resources(disk_id, lesson_id, file_key, file_name, resource_type, file_type, file_extension,"
                                    " file_size, total_time, resolution, small_url, url, added, sort) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("%1%2").arg(lessonId).arg(n), lessonId, QStringLiteral("res%1x%2").arg(lessonId).arg(n),
                      jsonField(r, "fileName").replace(QStringLiteral("{lesson}"), lesson), jsonField(r, "resourceType"), jsonField(r, "fileType"),
                      jsonField(r, "fileExtension"), jsonField(r, "fileSize"), jsonField(r, "totalTime"), jsonField(r, "resolution"), jsonField(r, "smallUrl"),
                      jsonField(r, "url").replace(QStringLiteral("{lessonId}"), lessonId),
                      now, n});
        }
        // Works are numbered apart from resources, again from 1 for each lesson.
        n = 0;
        for (const QJsonValue v : works) {
            // n counts up before the lessonIds filter, so a work skipped for this lesson still
            // uses its number and later works keep their place in the file.
            ++n;
            const QJsonObject w = v.toObject();
            const QJsonValue only = w.value(QStringLiteral("lessonIds"));
            // A work with no lessonIds array is offered in every lesson; one with an array only in
            // the lessons it lists.
            if (only.isArray() && !only.toArray().contains(lessonId))
                continue;
            // Lesson "L3", third work gives work id "wL33", page "{file}/pages/work/wL33.png" and,
            // for task type "2", bank "qL33".
            const QString id = QStringLiteral("w%1%2").arg(lessonId).arg(n);
            const QString kind = jsonField(w, "taskType");
            Sql::run(s, QStringLiteral("INSERT INTO lesson_works(work_id, lesson_id, kind, work_name, work_url, bank_id, sort) VALUES(?, ?, ?, ?, ?, ?, ?)"),
                     {id, lessonId, kind, jsonField(w, "workName").replace(QStringLiteral("{lesson}"), lesson),
                      QStringLiteral("{file}/pages/work/%1.png").arg(id), kind == u"2" ? QStringLiteral("q%1%2").arg(lessonId).arg(n) : QString(), n});
        }
    }
}

const DevStoreSchema resourceSchema(15, "resources", createTables, seed);

// Column order must match the indexes read by resourceFrom; the trailing space lets a WHERE clause
// be appended directly.
const QString kResourceColumns = QStringLiteral(
    "SELECT disk_id, file_key, file_name, resource_type, file_type, file_extension, file_size, total_time, resolution, small_url, url"
    " FROM lesson_resources ");

// Reads a row selected with kResourceColumns; index 0 is disk_id and index 10 is url.
QJsonObject resourceFrom(const Sql& q)
{
    return {{QStringLiteral("diskId"), q.text(0)},       {QStringLiteral("fileKey"), q.text(1)},    {QStringLiteral("fileName"), q.text(2)},
            {QStringLiteral("resourceType"), q.text(3)}, {QStringLiteral("fileType"), q.text(4)},   {QStringLiteral("fileExtension"), q.text(5)},
            {QStringLiteral("fileSize"), q.text(6)},     {QStringLiteral("totalTime"), q.text(7)},  {QStringLiteral("resolution"), q.text(8)},
            {QStringLiteral("smallUrl"), q.text(9)},     {QStringLiteral("url"), q.text(10)}};
}

// The kind of resource an uploaded file is listed under, from what it holds.
QString resourceTypeOf(const QString& extension)
{
    // Matching ignores case: "PNG" and "png" both give "2".
    const QString e = extension.toLower();
    if (e == u"mp4" || e == u"mov" || e == u"m4v" || e == u"avi")
        return QStringLiteral("4");
    if (e == u"mp3" || e == u"wav" || e == u"amr" || e == u"m4a" || e == u"aac")
        return QStringLiteral("3");
    if (e == u"jpg" || e == u"jpeg" || e == u"png" || e == u"gif" || e == u"bmp")
        return QStringLiteral("2");
    // Any extension not listed, including an empty one, gives "1".
    return QStringLiteral("1");
}

QJsonObject workFrom(const Sql& q)
{
    return {{QStringLiteral("workId"), q.text(0)}, {QStringLiteral("workName"), q.text(1)}, {QStringLiteral("workUrl"), q.text(2)}};
}

} // namespace

QList<QJsonObject> DevResourceStore::lessonResources(const QString& lessonId, const QString& teacherId, const QString& resourceType) const
{
    // all is bound into "? OR resource_type = ?", so when it is true every type passes and the
    // type text is not compared.
    const bool all = resourceType.isEmpty() || resourceType == u"0";
    // "teacher_id <> ''" is 0 for the school's rows and 1 for uploads, so the school's come first;
    // within each group rows follow sort.
    Sql q(m_s, kResourceColumns
                   + QStringLiteral("WHERE lesson_id = ? AND (teacher_id = '' OR teacher_id = ?) AND (? OR resource_type = ?)"
                                    " ORDER BY teacher_id <> '', sort"));
    q.bind(lessonId).bind(teacherId).bind(all).bind(resourceType);
    QList<QJsonObject> out;
    while (q.next())
        out.append(resourceFrom(q));
    return out;
}

std::optional<QJsonObject> DevResourceStore::resource(const QString& diskId, const QString& teacherId) const
{
    Sql q(m_s, kResourceColumns + QStringLiteral("WHERE disk_id = ? AND (teacher_id = '' OR teacher_id = ?)"));
    q.bind(diskId).bind(teacherId);
    if (!q.next())
        return std::nullopt;
    return resourceFrom(q);
}

QString DevResourceStore::addUpload(const QString& teacherId, const QString& lessonId, const QJsonObject& uploaded) const
{
    const QJsonObject file = typedFile(uploaded);
    // The disk id is "d" followed by the database's "diskId" counter, so it differs in form from
    // the seeded ids, which begin with the lesson id.
    const QString diskId = QStringLiteral("d%1").arg(m_s.db->nextId(QStringLiteral("diskId"), 1));
    const qint64 sort = m_s.db->nextId(QStringLiteral("diskSort"), 1000);
    const QString extension = jsonField(file, "fileExtension");
    const QString key = jsonField(file, "fileKey");
    // The type is worked out from the extension, not taken from the upload. Only pictures get a
    // thumbnail address, the same "{upload}<key>" as their url; resolution stays at its default
    // ''.
    const bool picture = resourceTypeOf(extension) == u"2";
    Sql::run(m_s,
             QStringLiteral("INSERT INTO lesson_resources(disk_id, lesson_id, teacher_id, file_key, file_name, resource_type, file_type, file_extension,"
                            " file_size, total_time, small_url, url, added, sort) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {diskId, lessonId, teacherId, key, jsonField(file, "fileName"), resourceTypeOf(extension), jsonField(file, "fileType"), extension,
              jsonField(file, "fileSize"), jsonField(file, "totalTime"), picture ? QStringLiteral("{upload}") + key : QString(), QStringLiteral("{upload}") + key,
              m_s.now(), sort});
    return diskId;
}

QList<QJsonObject> DevResourceStore::lessonWorks(const QString& lessonId, const QString& kind) const
{
    Sql q(m_s, QStringLiteral("SELECT work_id, work_name, work_url FROM lesson_works WHERE lesson_id = ? AND kind = ? ORDER BY sort"));
    q.bind(lessonId).bind(kind);
    QList<QJsonObject> out;
    while (q.next())
        out.append(workFrom(q));
    return out;
}

QString DevResourceStore::lessonBank(const QString& lessonId) const
{
    // Non-score-booster works have bank_id '', so the filter keeps bank works only; with several,
    // the first by sort wins. A lesson without one gives a null value, which becomes an empty
    // text.
    return Sql::scalar(m_s, QStringLiteral("SELECT bank_id FROM lesson_works WHERE lesson_id = ? AND bank_id <> '' ORDER BY sort LIMIT 1"), {lessonId})
        .toString();
}

QString DevResourceStore::lessonOfBank(const QString& bankId) const
{
    // An empty id would match every work that has no bank, so it is answered with an empty text
    // before any query.
    if (bankId.isEmpty())
        return {};
    return Sql::scalar(m_s, QStringLiteral("SELECT lesson_id FROM lesson_works WHERE bank_id = ? LIMIT 1"), {bankId}).toString();
}

std::optional<QJsonObject> DevResourceStore::work(const QString& workId) const
{
    Sql q(m_s, QStringLiteral("SELECT work_id, work_name, work_url FROM lesson_works WHERE work_id = ?"));
    q.bind(workId);
    if (!q.next())
        return std::nullopt;
    return workFrom(q);
}

} // namespace dev
