#pragma once
// What a lesson offers a teacher: the school's resources (courseware, blackboard designs,
// recordings, micro-lessons), the files a teacher put on the lesson's cloud disk, and the cloud
// works of the lesson. Addresses are kept as written, with the "{file}" marker for this server's
// own files; uploads are kept by their upload key.
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace dev {

struct DevState;

class DevResourceStore {
public:
    explicit DevResourceStore(const DevState& s) : m_s(s) {}

    // The lesson's resources the teacher sees, the school's first, then the teacher's uploads
    // oldest first; `resourceType` "" or "0" for every kind. Records in the answer's keys
    // (diskId, fileKey, fileName, resourceType, fileType, fileExtension, fileSize, totalTime,
    // resolution, smallUrl, url); an upload's url is "{upload}<key>".
    QList<QJsonObject> lessonResources(const QString& lessonId, const QString& teacherId, const QString& resourceType) const;
    // A resource the teacher sees: the school's, or one of the teacher's own uploads.
    std::optional<QJsonObject> resource(const QString& diskId, const QString& teacherId) const;
    // Puts an uploaded file (fileKey, fileName, fileType, fileExtension, fileSize) on the
    // teacher's cloud disk of the lesson; the new disk id.
    QString addUpload(const QString& teacherId, const QString& lessonId, const QJsonObject& file) const;

    // The cloud works a lesson offers for a kind of task (its task type): {workId, workName, workUrl}.
    QList<QJsonObject> lessonWorks(const QString& lessonId, const QString& kind) const;
    // The lesson's question bank (that of its score-booster work), or an empty text.
    QString lessonBank(const QString& lessonId) const;
    // The lesson whose work a question bank is, or an empty text.
    QString lessonOfBank(const QString& bankId) const;
    std::optional<QJsonObject> work(const QString& workId) const;

private:
    const DevState& m_s;
};

} // namespace dev
