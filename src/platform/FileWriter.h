#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// A file written whole or not at all. The bytes go to a temporary file beside it (one without a
// name where the file system allows) that takes the file's name only once every byte is on the
// disk; after any failure (a full disk, a folder that cannot be written, a file grown past what
// the process may write) nothing is at the name and what was written goes with the writer.
//
// Every write is checked whole: a disk that fills in the middle of a write takes only part of it,
// and Qt's buffered writes report such a short write nowhere, so a file cut short would be
// committed as if it were complete.
class FileWriter {
public:
    explicit FileWriter(const QString& path);

    // Makes the file's folder when it is missing. False when the file cannot be made.
    bool open();
    // False when not all the bytes reached the file; every later write and the commit then fail.
    bool write(const QByteArray& bytes);
    // The file under its name with its content on the disk. False, and nothing left, on any
    // failure before or during the commit.
    bool commit();

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // The whole file in one go; `why` (when given) says what failed.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);

private:
    void fail(const QString& what, const QString& why);

    QSaveFile m_file;
    QString m_error;
};

} // namespace platform
