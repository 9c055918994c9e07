#include "FileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

FileWriter::FileWriter(const QString& path)
    : m_file(path)
{
}

void FileWriter::fail(const QString& what, const QString& why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 %2: %3").arg(what, m_file.fileName(), why);
    m_file.cancelWriting();
}

bool FileWriter::open()
{
    QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath());
    // Unbuffered, so that a write that reaches the disk only in part says so when it is made.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(QStringLiteral("cannot make"), m_file.errorString());
        return false;
    }
    return true;
}

bool FileWriter::write(const QByteArray& bytes)
{
    if (failed() || !m_file.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    const qint64 written = m_file.write(bytes);
    if (written != bytes.size()) {
        // A short write leaves no error of its own to tell.
        fail(QStringLiteral("cannot write"), written < 0 ? m_file.errorString()
                                                         : QStringLiteral("%1 of %2 bytes taken").arg(written).arg(bytes.size()));
        return false;
    }
    return true;
}

bool FileWriter::commit()
{
    if (!m_file.isOpen()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("not open: %1").arg(m_file.fileName());
        return false;
    }
    // The save file syncs before it renames but lets a failed sync pass; a disk that runs out
    // only when the data is flushed to it (a network file system, a thin volume) says so here.
    if (!failed() && ::fdatasync(m_file.handle()) != 0)
        fail(QStringLiteral("cannot flush"), QString::fromLocal8Bit(std::strerror(errno)));
    if (failed()) {
        m_file.commit();  // refused, and the part written is dropped
        return false;
    }
    if (!m_file.commit()) {
        fail(QStringLiteral("cannot save"), m_file.errorString());
        return false;
    }
    return true;
}

bool FileWriter::writeFile(const QString& path, const QByteArray& bytes, QString* why)
{
    FileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && why)
        *why = writer.errorString();
    return written;
}

} // namespace platform
