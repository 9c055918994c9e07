#pragma once
// The school's people and how they belong together: accounts (with their sign-in tokens), every
// person's name and picture, grades and classes, which students sit in which class, which
// teacher teaches which class (and subject), whose children are whose, and the teachers' groups.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace dev {

struct DevState;

// An account as the sign-in and the account screens see it: "user" and "info" are the parts the
// answers give, "roles" the accounts the same person may switch to.
struct DevAccount {
    QString name;
    QString userId;
    QJsonObject user;
    QJsonObject info;
    QStringList roles;
    QString duty() const { return user.value(QStringLiteral("dutyId")).toString(); }
};

struct DevPerson {
    QString userId;
    QString name;
    QString head;      // picture address, may hold the "{file}" marker
    QString position;  // a teacher's post, a student's class name
    QString duty;      // "TEACHER", "STUDENT", "PARENT"
    bool exists() const { return !userId.isEmpty(); }
};

struct DevClass {
    QString classId;
    QString className;
    QString gradeId;
    QString gradeName;
    bool exists() const { return !classId.isEmpty(); }
};

class DevSchoolStore {
public:
    explicit DevSchoolStore(const DevState& s) : m_s(s) {}

    // Accounts.
    std::optional<DevAccount> account(const QString& name) const;
    std::optional<DevAccount> accountByUserId(const QString& userId) const;
    // The account whose "info" holds this value under `key` ("mobile", "email").
    std::optional<DevAccount> accountByInfo(const QString& key, const QString& value) const;
    // The account typed at sign-in: its name, phone number or e-mail address.
    std::optional<DevAccount> accountTyped(const QString& typed) const;
    QStringList accountNames() const;
    bool passwordMatches(const QString& name, const QString& password) const;
    void setPassword(const QString& name, const QString& password) const;
    // A subject teacher's post is the subject they teach first ("数学老师"); other posts stay.
    void setTeacherSubject(const QString& teacherId, const QString& subjectName) const;
    // One value of the account's "user" or "info" part.
    void setAccountValue(const QString& name, const QString& part, const QString& key, const QString& value) const;

    // SMS codes: the one sent to a number, whether a typed one is it, and using it up.
    void sendMobileCode(const QString& mobile, const QString& code) const;
    bool mobileCodeMatches(const QString& mobile, const QString& code) const;
    void useMobileCode(const QString& mobile) const;

    // The verification mail's link: a token for the account's new address, and the link opened,
    // which makes the address the account's bound one ("2"). False for a used or unknown link.
    QString newEmailConfirmation(const QString& name, const QString& email) const;
    bool confirmEmail(const QString& token) const;

    // Sign-in tokens.
    QString issueToken(const QString& userId) const;
    QString userForToken(const QString& token) const;
    void dropToken(const QString& token) const;

    // People.
    DevPerson person(const QString& userId) const;
    QString dutyOf(const QString& userId) const;
    QList<DevPerson> teachers() const;

    // Grades and classes.
    QString schoolId() const;
    QString schoolName() const;
    DevClass classRecord(const QString& classId) const;
    QStringList classIds() const;
    // [{gradeId, gradeName, classes: [class id]}], in the school's order.
    QJsonArray grades() const;
    QList<DevPerson> studentsOf(const QString& classId) const;
    int studentCount(const QString& classId) const;
    QString classOf(const QString& studentId) const;

    // Teachers and their classes: class id → "1" for the class the teacher manages, else "0".
    QJsonObject teacherClasses(const QString& teacherId) const;
    bool addTeacherClass(const QString& teacherId, const QString& classId) const;
    bool removeTeacherClass(const QString& teacherId, const QString& classId) const;

    // Parents and children.
    QStringList childrenOf(const QString& parentId) const;
    QStringList parentsOf(const QString& studentId) const;
    QString relationName(const QString& parentId, const QString& studentId) const;
    // The students whose learning a user may see: a student themself, a parent their children.
    QStringList visibleStudents(const QString& userId) const;

    // Teachers' groups: [{groupId, groupName, members: [user id]}].
    QJsonArray groups() const;

private:
    const DevState& m_s;
};

} // namespace dev
