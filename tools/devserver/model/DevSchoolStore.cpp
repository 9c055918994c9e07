/*
 * Keeps the school's people, classes, teacher groups and sign-in accounts in SQLite and answers
 * lookups on them. seed() reads school.json and then accounts.json, passing every person through
 * addPerson. That upsert lets a later account overwrite a person's name and, when given, their
 * picture and post, while the duty and sort of the first insert stay. An account row holds its
 * user and info records as JSON text, beside copies of the mobile and email fields that the
 * indexed lookups use; setAccountValue keeps those copies and the people table in step with the
 * JSON. Passwords, session tokens, SMS codes and email confirmation links each have their own
 * table and their own issue, check and drop methods.
 */
#include "DevSchoolStore.h"
#include "DevDatabase.h"
#include "DevServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUuid>

#include <openssl/evp.h>

namespace dev {

namespace {

// Passwords are kept only as a salted PBKDF2 digest, never as typed.
QByteArray digest(const QString& password, const QByteArray& salt)
{
    // PBKDF2-HMAC-SHA256 with 4096 iterations and a 32-byte output; the same password with a
    // different salt gives a different digest, so checking needs the stored salt.
    const QByteArray typed = password.toUtf8();
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(typed.constData(), int(typed.size()), reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 4096,
                      EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

QByteArray newSalt()
{
    // 16 bytes, filled as four 32-bit random words from the system generator; each account and
    // each password change gets a new one.
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    return salt;
}

DevAccount accountFrom(const Sql& q)
{
    // Indexes follow the column order of kAccountColumns: name, user_id, user_json, info_json,
    // roles_json.
    DevAccount a;
    a.name = q.text(0);
    a.userId = q.text(1);
    a.user = q.object(2);
    a.info = q.object(3);
    for (const QJsonValue v : q.array(4))
        a.roles.append(v.toString());
    return a;
}

const QString kAccountColumns = QStringLiteral("SELECT name, user_id, user_json, info_json, roles_json FROM accounts ");

// where is appended to the SELECT and must hold exactly one placeholder, which value fills; if
// several rows match, the first one returned is used.
std::optional<DevAccount> oneAccount(const DevState& s, const QString& where, const QString& value)
{
    Sql q(s, kAccountColumns + where);
    q.bind(value);
    if (!q.next())
        return std::nullopt;
    return accountFrom(q);
}

void createTables(DevState& s)
{
    // The people table holds every teacher, student, parent and account holder; the other tables
    // refer to it by user_id. An account's mobile and email are copied out of info_json into their
    // own indexed columns.
    for (const char* ddl : {
             "CREATE TABLE school(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
             "CREATE TABLE people(user_id TEXT PRIMARY KEY, name TEXT NOT NULL, head TEXT NOT NULL DEFAULT '',"
             " position TEXT NOT NULL DEFAULT '', duty TEXT NOT NULL, sort INTEGER NOT NULL DEFAULT 0)",
             "CREATE INDEX people_duty ON people(duty, sort)",
             "CREATE TABLE accounts(name TEXT PRIMARY KEY, user_id TEXT NOT NULL UNIQUE REFERENCES people(user_id),"
             " salt BLOB NOT NULL, password BLOB NOT NULL, user_json TEXT NOT NULL, info_json TEXT NOT NULL, roles_json TEXT NOT NULL,"
             " mobile TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '')",
             "CREATE INDEX accounts_mobile ON accounts(mobile)",
             "CREATE INDEX accounts_email ON accounts(email)",
             "CREATE TABLE tokens(token TEXT PRIMARY KEY, user_id TEXT NOT NULL, issued INTEGER NOT NULL)",
             "CREATE TABLE grades(grade_id TEXT PRIMARY KEY, grade_name TEXT NOT NULL, sort INTEGER NOT NULL)",
             "CREATE TABLE classes(class_id TEXT PRIMARY KEY, class_name TEXT NOT NULL, grade_id TEXT NOT NULL REFERENCES grades(grade_id),"
             " sort INTEGER NOT NULL)",
             "CREATE TABLE class_students(student_id TEXT PRIMARY KEY REFERENCES people(user_id),"
             " class_id TEXT NOT NULL REFERENCES classes(class_id), sort INTEGER NOT NULL)",
             "CREATE INDEX class_students_class ON class_students(class_id, sort)",
             "CREATE TABLE teacher_classes(teacher_id TEXT NOT NULL REFERENCES people(user_id), class_id TEXT NOT NULL REFERENCES classes(class_id),"
             " is_manager TEXT NOT NULL DEFAULT '0', subject_id TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL, PRIMARY KEY(teacher_id, class_id))",
             "CREATE INDEX teacher_classes_class ON teacher_classes(class_id)",
             "CREATE TABLE parent_children(parent_id TEXT NOT NULL REFERENCES people(user_id), student_id TEXT NOT NULL REFERENCES people(user_id),"
             " relation TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(parent_id, student_id))",
             "CREATE INDEX parent_children_student ON parent_children(student_id)",
             "CREATE TABLE teacher_groups(group_id TEXT PRIMARY KEY, group_name TEXT NOT NULL, sort INTEGER NOT NULL)",
             // The SMS codes sent and not yet used, by phone number.
             "CREATE TABLE mobile_codes(mobile TEXT PRIMARY KEY, code TEXT NOT NULL, sent INTEGER NOT NULL)",
             // Verification mails not yet confirmed: the link's token, for the account and address.
             "CREATE TABLE email_confirmations(token TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(name), email TEXT NOT NULL,"
             " sent INTEGER NOT NULL)",
             "CREATE TABLE group_members(group_id TEXT NOT NULL REFERENCES teacher_groups(group_id), user_id TEXT NOT NULL,"
             " sort INTEGER NOT NULL, PRIMARY KEY(group_id, user_id))",
         })
        Sql::run(s, QString::fromLatin1(ddl));
}

// On a repeated user_id the name is always replaced, but head and position only when the new value
// is non-empty; duty and sort keep their first values.
void addPerson(DevState& s, const QString& userId, const QString& name, const QString& head, const QString& position, const QString& duty, int sort)
{
    Sql::run(s,
             QStringLiteral("INSERT INTO people(user_id, name, head, position, duty, sort) VALUES(?, ?, ?, ?, ?, ?)"
                            " ON CONFLICT(user_id) DO UPDATE SET name = excluded.name,"
                            " head = CASE WHEN excluded.head <> '' THEN excluded.head ELSE people.head END,"
                            " position = CASE WHEN excluded.position <> '' THEN excluded.position ELSE people.position END"),
             {userId, name, head, position, duty, sort});
}

// The school (school.json) first, then the accounts (accounts.json) that sign its people in.
void seed(DevState& s)
{
    const QJsonObject school = s.loadData(QStringLiteral("school.json"));
    const QJsonObject info = school.value(QStringLiteral("school")).toObject();
    Sql::run(s, QStringLiteral("INSERT INTO school(key, value) VALUES('schoolId', ?), ('schoolName', ?)"), {jsonField(info, "schoolId"), jsonField(info, "schoolName")});
    // One sort counter runs through teachers, students, parents and account holders, so people
    // keep the order in which the files list them.
    int sort = 0;
    for (const QJsonValue v : school.value(QStringLiteral("teachers")).toArray()) {
        const QJsonObject t = v.toObject();
        addPerson(s, jsonField(t, "userId"), jsonField(t, "userName"), jsonField(t, "userHead"), jsonField(t, "positionName"), QStringLiteral("TEACHER"), ++sort);
    }
    const QJsonObject classes = school.value(QStringLiteral("classes")).toObject();
    int gradeSort = 0, classSort = 0;
    // Each grade lists its class ids; the class's name and students are looked up by id in the
    // separate "classes" object.
    for (const QJsonValue g : school.value(QStringLiteral("grades")).toArray()) {
        const QJsonObject grade = g.toObject();
        Sql::run(s, QStringLiteral("INSERT INTO grades(grade_id, grade_name, sort) VALUES(?, ?, ?)"), {jsonField(grade, "gradeId"), jsonField(grade, "gradeName"), ++gradeSort});
        for (const QJsonValue c : grade.value(QStringLiteral("classes")).toArray()) {
            const QString classId = c.toString();
            const QJsonObject cls = classes.value(classId).toObject();
            Sql::run(s, QStringLiteral("INSERT INTO classes(class_id, class_name, grade_id, sort) VALUES(?, ?, ?, ?)"),
                     {classId, jsonField(cls, "className"), jsonField(grade, "gradeId"), ++classSort});
            // seat gives a student's place within their class, from 1, for studentsOf's order.
            int seat = 0;
            for (const QJsonValue st : cls.value(QStringLiteral("students")).toArray()) {
                const QJsonObject student = st.toObject();
                // A student's stored position is their class name.
                addPerson(s, jsonField(student, "userId"), jsonField(student, "userName"), jsonField(student, "userHead"), jsonField(cls, "className"),
                          QStringLiteral("STUDENT"), ++sort);
                Sql::run(s, QStringLiteral("INSERT INTO class_students(student_id, class_id, sort) VALUES(?, ?, ?)"), {jsonField(student, "userId"), classId, ++seat});
            }
        }
    }
    const QJsonObject teacherClasses = school.value(QStringLiteral("teacherClasses")).toObject();
    // Keys are teacher ids; each array entry is one class with its manager flag and subject,
    // numbered in the order given.
    for (auto it = teacherClasses.begin(); it != teacherClasses.end(); ++it) {
        int n = 0;
        for (const QJsonValue v : it.value().toArray())
            Sql::run(s, QStringLiteral("INSERT INTO teacher_classes(teacher_id, class_id, is_manager, subject_id, sort) VALUES(?, ?, ?, ?, ?)"),
                     {it.key(), jsonField(v.toObject(), "classId"), jsonField(v.toObject(), "isManager"), jsonField(v.toObject(), "subjectId"), ++n});
    }
    const QJsonObject parents = school.value(QStringLiteral("parents")).toObject();
    for (auto it = parents.begin(); it != parents.end(); ++it) {
        const QJsonObject p = it.value().toObject();
        addPerson(s, jsonField(p, "userId"), jsonField(p, "userName"), jsonField(p, "userHead"), QStringLiteral("家长"), QStringLiteral("PARENT"), ++sort);
    }
    const QJsonObject children = school.value(QStringLiteral("children")).toObject();
    const QJsonObject relations = school.value(QStringLiteral("relations")).toObject();
    // Keys are parent ids listing student ids; the relation is found under
    // relations[parentId][studentId], and is empty when missing.
    for (auto it = children.begin(); it != children.end(); ++it) {
        int n = 0;
        for (const QJsonValue v : it.value().toArray())
            Sql::run(s, QStringLiteral("INSERT INTO parent_children(parent_id, student_id, relation, sort) VALUES(?, ?, ?, ?)"),
                     {it.key(), v.toString(), relations.value(it.key()).toObject().value(v.toString()).toString(), ++n});
    }
    int groupSort = 0;
    for (const QJsonValue g : school.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject group = g.toObject();
        Sql::run(s, QStringLiteral("INSERT INTO teacher_groups(group_id, group_name, sort) VALUES(?, ?, ?)"), {jsonField(group, "groupId"), jsonField(group, "groupName"), ++groupSort});
        int n = 0;
        for (const QJsonValue m : group.value(QStringLiteral("members")).toArray())
            Sql::run(s, QStringLiteral("INSERT INTO group_members(group_id, user_id, sort) VALUES(?, ?, ?)"), {jsonField(group, "groupId"), m.toString(), ++n});
    }

    const QJsonObject accounts = s.loadData(QStringLiteral("accounts.json"));
    // Accounts are seeded after the school, so addPerson here updates people already seeded and
    // adds those who are not; duty comes from the user's dutyId only for a new person.
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const QJsonObject a = it.value().toObject();
        const QJsonObject user = a.value(QStringLiteral("user")).toObject();
        const QJsonObject accountInfo = a.value(QStringLiteral("info")).toObject();
        addPerson(s, jsonField(user, "userId"), jsonField(user, "userName"), jsonField(user, "userHead"), jsonField(user, "positionName"), jsonField(user, "dutyId"), ++sort);
        // Each account gets its own salt, and only the digest of the seeded password is stored.
        const QByteArray salt = newSalt();
        Sql::run(s,
                 QStringLiteral("INSERT INTO accounts(name, user_id, salt, password, user_json, info_json, roles_json, mobile, email)"
                                " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {it.key(), jsonField(user, "userId"), salt, digest(jsonField(a, "password"), salt), jsonText(user), jsonText(accountInfo),
                  jsonText(a.value(QStringLiteral("roles")).toArray()), jsonField(accountInfo, "mobile"), jsonField(accountInfo, "email")});
    }
}

const DevStoreSchema schoolSchema(0, "school", createTables, seed);

} // namespace

std::optional<DevAccount> DevSchoolStore::account(const QString& name) const { return oneAccount(m_s, QStringLiteral("WHERE name = ?"), name); }

std::optional<DevAccount> DevSchoolStore::accountByUserId(const QString& userId) const
{
    return oneAccount(m_s, QStringLiteral("WHERE user_id = ?"), userId);
}

std::optional<DevAccount> DevSchoolStore::accountByInfo(const QString& key, const QString& value) const
{
    // An empty value matches nothing, so accounts without a mobile or email (stored as '') are
    // never found by them.
    if (value.isEmpty())
        return std::nullopt;
    // mobile and email use their indexed columns, and the first account by name wins if several
    // share one.
    if (key == u"mobile")
        return oneAccount(m_s, QStringLiteral("WHERE mobile = ? ORDER BY name LIMIT 1"), value);
    if (key == u"email")
        return oneAccount(m_s, QStringLiteral("WHERE email = ? ORDER BY name LIMIT 1"), value);
    // Any other key is looked for in each account's info record, one account at a time in name
    // order; the first with an equal value wins.
    for (const QString& name : accountNames()) {
        const auto a = account(name);
        if (a && jsonField(a->info, key.toLatin1().constData()) == value)
            return a;
    }
    return std::nullopt;
}

std::optional<DevAccount> DevSchoolStore::accountTyped(const QString& typed) const
{
    if (typed.isEmpty())
        return std::nullopt;
    // What was typed is tried first as an account name, then as a mobile number, then as an email
    // address.
    if (auto a = account(typed))
        return a;
    if (auto a = accountByInfo(QStringLiteral("mobile"), typed))
        return a;
    return accountByInfo(QStringLiteral("email"), typed);
}

QStringList DevSchoolStore::accountNames() const
{
    QStringList out;
    Sql q(m_s, QStringLiteral("SELECT name FROM accounts ORDER BY name"));
    while (q.next())
        out.append(q.text(0));
    return out;
}

bool DevSchoolStore::passwordMatches(const QString& name, const QString& password) const
{
    Sql q(m_s, QStringLiteral("SELECT salt, password FROM accounts WHERE name = ?"));
    q.bind(name);
    if (!q.next())
        return false;
    // Recomputes the digest with the stored salt and compares; an unknown name never matches.
    return digest(password, q.value(0).toByteArray()) == q.value(1).toByteArray();
}

void DevSchoolStore::setPassword(const QString& name, const QString& password) const
{
    // A new salt on each change, so a reused password still gets a new digest.
    const QByteArray salt = newSalt();
    Sql::run(m_s, QStringLiteral("UPDATE accounts SET salt = ?, password = ? WHERE name = ?"), {salt, digest(password, salt), name});
}

void DevSchoolStore::setTeacherSubject(const QString& teacherId, const QString& subjectName) const
{
    // person() gives an empty record for an unknown id, whose duty is not "TEACHER", so nothing
    // changes for it.
    const DevPerson p = person(teacherId);
    // A post that is no subject's (a dean's) stays.
    if (subjectName.isEmpty() || p.duty != u"TEACHER" || !(p.position.isEmpty() || p.position.endsWith(QStringLiteral("老师"))))
        return;
    // A subject name such as "X" gives the post "X老师".
    const QString position = subjectName + QStringLiteral("老师");
    // An account's post is written with the person's; one without an account has only the person.
    if (const auto a = accountByUserId(teacherId))
        setAccountValue(a->name, QStringLiteral("user"), QStringLiteral("positionName"), position);
    else
        Sql::run(m_s, QStringLiteral("UPDATE people SET position = ? WHERE user_id = ?"), {position, teacherId});
}

void DevSchoolStore::setAccountValue(const QString& name, const QString& part, const QString& key, const QString& value) const
{
    // An unknown account name changes nothing.
    const auto a = account(name);
    if (!a)
        return;
    // "user" edits user_json; any other part edits info_json.
    if (part == u"user") {
        QJsonObject user = a->user;
        user.insert(key, value);
        Sql::run(m_s, QStringLiteral("UPDATE accounts SET user_json = ? WHERE name = ?"), {jsonText(user), name});
        // The person's name and picture are the school's too: every list shows the new ones.
        if (key == u"userName")
            Sql::run(m_s, QStringLiteral("UPDATE people SET name = ? WHERE user_id = ?"), {value, a->userId});
        else if (key == u"userHead")
            Sql::run(m_s, QStringLiteral("UPDATE people SET head = ? WHERE user_id = ?"), {value, a->userId});
        else if (key == u"positionName")
            Sql::run(m_s, QStringLiteral("UPDATE people SET position = ? WHERE user_id = ?"), {value, a->userId});
    } else {
        // mobile and email are rewritten from the new info on every change, so the indexed lookups
        // always see the current values.
        QJsonObject info = a->info;
        info.insert(key, value);
        Sql::run(m_s, QStringLiteral("UPDATE accounts SET info_json = ?, mobile = ?, email = ? WHERE name = ?"),
                 {jsonText(info), jsonField(info, "mobile"), jsonField(info, "email"), name});
    }
}

QString DevSchoolStore::issueToken(const QString& userId) const
{
    // Id128 gives 32 hex digits without braces or dashes.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    Sql::run(m_s, QStringLiteral("INSERT INTO tokens(token, user_id, issued) VALUES(?, ?, ?)"), {token, userId, m_s.now()});
    return token;
}

QString DevSchoolStore::userForToken(const QString& token) const
{
    if (token.isEmpty())
        return {};
    // An unknown token gives a null value, answered as an empty text like an empty token.
    const QVariant v = Sql::scalar(m_s, QStringLiteral("SELECT user_id FROM tokens WHERE token = ?"), {token});
    return v.isNull() ? QString() : v.toString();
}

void DevSchoolStore::sendMobileCode(const QString& mobile, const QString& code) const
{
    // INSERT OR REPLACE keeps one code per number, so a new code replaces the one sent before.
    Sql::run(m_s, QStringLiteral("INSERT OR REPLACE INTO mobile_codes(mobile, code, sent) VALUES(?, ?, ?)"), {mobile, code, m_s.now()});
}

bool DevSchoolStore::mobileCodeMatches(const QString& mobile, const QString& code) const
{
    const QString sent = Sql::scalar(m_s, QStringLiteral("SELECT code FROM mobile_codes WHERE mobile = ?"), {mobile}, QString()).toString();
    // A number with no code gives the empty default, which never matches, even when the typed code
    // is empty too.
    return !sent.isEmpty() && sent == code;
}

// Deleting the code after use means the same code can't pass mobileCodeMatches twice.
void DevSchoolStore::useMobileCode(const QString& mobile) const { Sql::run(m_s, QStringLiteral("DELETE FROM mobile_codes WHERE mobile = ?"), {mobile}); }

QString DevSchoolStore::newEmailConfirmation(const QString& name, const QString& email) const
{
    // The link token is made the same way as a session token.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    Sql::run(m_s, QStringLiteral("INSERT INTO email_confirmations(token, account, email, sent) VALUES(?, ?, ?, ?)"), {token, name, email, m_s.now()});
    return token;
}

bool DevSchoolStore::confirmEmail(const QString& token) const
{
    Sql q(m_s, QStringLiteral("SELECT account, email FROM email_confirmations WHERE token = ?"));
    q.bind(token);
    // An empty token is refused even though the query has been prepared.
    if (token.isEmpty() || !q.next())
        return false;
    const QString name = q.text(0), email = q.text(1);
    // The link is used up before the address is checked, so a stale link can't be tried again.
    Sql::run(m_s, QStringLiteral("DELETE FROM email_confirmations WHERE token = ?"), {token});
    // A link for an address the account has since replaced confirms nothing.
    const auto a = account(name);
    if (!a || jsonField(a->info, "email") != email)
        return false;
    // Marks the address as confirmed through setAccountValue, which also rewrites the mobile and
    // email columns from the info record.
    setAccountValue(name, QStringLiteral("info"), QStringLiteral("emailStatus"), QStringLiteral("2"));
    return true;
}

void DevSchoolStore::dropToken(const QString& token) const { Sql::run(m_s, QStringLiteral("DELETE FROM tokens WHERE token = ?"), {token}); }

DevPerson DevSchoolStore::person(const QString& userId) const
{
    // A student's position is the class they sit in now.
    Sql q(m_s, QStringLiteral("SELECT p.user_id, p.name, p.head, COALESCE(c.class_name, p.position), p.duty FROM people p"
                              " LEFT JOIN class_students cs ON cs.student_id = p.user_id LEFT JOIN classes c ON c.class_id = cs.class_id"
                              " WHERE p.user_id = ?"));
    q.bind(userId);
    // An unknown id gives a default DevPerson, whose fields are empty.
    if (!q.next())
        return {};
    return {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
}

QString DevSchoolStore::dutyOf(const QString& userId) const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT duty FROM people WHERE user_id = ?"), {userId}, QString()).toString();
}

QList<DevPerson> DevSchoolStore::teachers() const
{
    QList<DevPerson> out;
    // Only people whose duty is exactly "TEACHER", in seed order.
    Sql q(m_s, QStringLiteral("SELECT user_id, name, head, position, duty FROM people WHERE duty = 'TEACHER' ORDER BY sort"));
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)});
    return out;
}

QString DevSchoolStore::schoolId() const { return Sql::scalar(m_s, QStringLiteral("SELECT value FROM school WHERE key = 'schoolId'"), {}, QString()).toString(); }

QString DevSchoolStore::schoolName() const
{
    return Sql::scalar(m_s, QStringLiteral("SELECT value FROM school WHERE key = 'schoolName'"), {}, QString()).toString();
}

DevClass DevSchoolStore::classRecord(const QString& classId) const
{
    Sql q(m_s, QStringLiteral("SELECT c.class_id, c.class_name, c.grade_id, g.grade_name FROM classes c JOIN grades g ON g.grade_id = c.grade_id"
                              " WHERE c.class_id = ?"));
    q.bind(classId);
    // The inner join also means a class whose grade row is missing gives an empty record, as an
    // unknown id does.
    if (!q.next())
        return {};
    return {q.text(0), q.text(1), q.text(2), q.text(3)};
}

QStringList DevSchoolStore::classIds() const
{
    QStringList out;
    Sql q(m_s, QStringLiteral("SELECT class_id FROM classes ORDER BY sort"));
    while (q.next())
        out.append(q.text(0));
    return out;
}

QJsonArray DevSchoolStore::grades() const
{
    QJsonArray out;
    // The left join gives a grade without classes one row with a null class_id; ordering by grade
    // first keeps each grade's rows together.
    Sql q(m_s, QStringLiteral("SELECT g.grade_id, g.grade_name, c.class_id FROM grades g LEFT JOIN classes c ON c.grade_id = g.grade_id"
                              " ORDER BY g.sort, c.sort"));
    QJsonObject grade;
    QJsonArray classes;
    while (q.next()) {
        // A new grade id closes the previous grade; for example, rows (G1,c1),(G1,c2),(G2,null)
        // give G1 with [c1,c2] and G2 with [].
        if (grade.value(QStringLiteral("gradeId")).toString() != q.text(0)) {
            if (!grade.isEmpty()) {
                grade.insert(QStringLiteral("classes"), classes);
                out.append(grade);
            }
            grade = {{QStringLiteral("gradeId"), q.text(0)}, {QStringLiteral("gradeName"), q.text(1)}};
            classes = {};
        }
        if (!q.value(2).isNull())
            classes.append(q.text(2));
    }
    // The last grade is added after the loop, since no later row closes it.
    if (!grade.isEmpty()) {
        grade.insert(QStringLiteral("classes"), classes);
        out.append(grade);
    }
    return out;
}

QList<DevPerson> DevSchoolStore::studentsOf(const QString& classId) const
{
    QList<DevPerson> out;
    Sql q(m_s, QStringLiteral("SELECT p.user_id, p.name, p.head, c.class_name, p.duty FROM class_students cs JOIN people p ON p.user_id = cs.student_id"
                              " JOIN classes c ON c.class_id = cs.class_id WHERE cs.class_id = ? ORDER BY cs.sort"));
    q.bind(classId);
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)});
    return out;
}

int DevSchoolStore::studentCount(const QString& classId) const
{
    // Counts class_students rows only; an unknown class gives 0.
    return Sql::scalar(m_s, QStringLiteral("SELECT COUNT(*) FROM class_students WHERE class_id = ?"), {classId}, 0).toInt();
}

QString DevSchoolStore::classOf(const QString& studentId) const
{
    // student_id is the primary key of class_students, so a student has at most one class; with
    // none the answer is empty.
    return Sql::scalar(m_s, QStringLiteral("SELECT class_id FROM class_students WHERE student_id = ?"), {studentId}, QString()).toString();
}

QJsonObject DevSchoolStore::teacherClasses(const QString& teacherId) const
{
    QJsonObject out;
    // The value is the manager flag as stored ("0" unless seeded otherwise); keys are class ids.
    Sql q(m_s, QStringLiteral("SELECT class_id, is_manager FROM teacher_classes WHERE teacher_id = ? ORDER BY sort"));
    q.bind(teacherId);
    while (q.next())
        out.insert(q.text(0), q.text(1));
    return out;
}

bool DevSchoolStore::addTeacherClass(const QString& teacherId, const QString& classId) const
{
    // Only existing classes can be added; classRecord gives an empty record for unknown ids.
    if (!classRecord(classId).exists())
        return false;
    // The new class goes after the teacher's last one: with sorts 1 and 2 it gets 3, and with none
    // it gets 1.
    const qint64 sort = Sql::scalar(m_s, QStringLiteral("SELECT COALESCE(MAX(sort), 0) + 1 FROM teacher_classes WHERE teacher_id = ?"), {teacherId}).toLongLong();
    // A class the teacher already has is ignored by the primary key; no row changes and the answer
    // is false.
    return Sql::run(m_s, QStringLiteral("INSERT OR IGNORE INTO teacher_classes(teacher_id, class_id, is_manager, sort) VALUES(?, ?, '0', ?)"),
                    {teacherId, classId, sort}) > 0;
}

bool DevSchoolStore::removeTeacherClass(const QString& teacherId, const QString& classId) const
{
    // True only when a row was removed.
    return Sql::run(m_s, QStringLiteral("DELETE FROM teacher_classes WHERE teacher_id = ? AND class_id = ?"), {teacherId, classId}) > 0;
}

QStringList DevSchoolStore::childrenOf(const QString& parentId) const
{
    QStringList out;
    Sql q(m_s, QStringLiteral("SELECT student_id FROM parent_children WHERE parent_id = ? ORDER BY sort"));
    q.bind(parentId);
    while (q.next())
        out.append(q.text(0));
    return out;
}

QStringList DevSchoolStore::parentsOf(const QString& studentId) const
{
    QStringList out;
    Sql q(m_s, QStringLiteral("SELECT parent_id FROM parent_children WHERE student_id = ? ORDER BY sort"));
    q.bind(studentId);
    while (q.next())
        out.append(q.text(0));
    return out;
}

QString DevSchoolStore::relationName(const QString& parentId, const QString& studentId) const
{
    // An empty studentId matches any child, giving the parent's first relation by sort.
    return Sql::scalar(m_s, QStringLiteral("SELECT relation FROM parent_children WHERE parent_id = ? AND (student_id = ? OR ? = '') ORDER BY sort LIMIT 1"),
                       {parentId, studentId, studentId}, QString())
        .toString();
}

QStringList DevSchoolStore::visibleStudents(const QString& userId) const
{
    // A student sees only themselves; anyone else sees the children listed for them as a parent,
    // which is empty if there are none.
    if (dutyOf(userId) == u"STUDENT")
        return {userId};
    return childrenOf(userId);
}

QJsonArray DevSchoolStore::groups() const
{
    QJsonArray out;
    Sql q(m_s, QStringLiteral("SELECT group_id, group_name FROM teacher_groups ORDER BY sort"));
    while (q.next()) {
        QJsonArray members;
        // One member query for each group, read while the outer query is still being stepped.
        Sql m(m_s, QStringLiteral("SELECT user_id FROM group_members WHERE group_id = ? ORDER BY sort"));
        m.bind(q.text(0));
        while (m.next())
            members.append(m.text(0));
        out.append(QJsonObject{{QStringLiteral("groupId"), q.text(0)}, {QStringLiteral("groupName"), q.text(1)}, {QStringLiteral("members"), members}});
    }
    return out;
}

} // namespace dev
