#include "XFFileEntity.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QUrl>

XFFileEntity XFFileEntity::initFile(const QString& path)
{
    XFFileEntity e;
    e.filepath = path;
    e.loadData();
    return e;
}

XFFileEntity XFFileEntity::initWithPath(const QString& path)
{
    XFFileEntity e;
    e.filepath = path;
    return e;
}

XFFileEntity XFFileEntity::initFileWithImage(const QImage& image)
{
    XFFileEntity e;
    e.filepath.clear();
    e.fileType = QStringLiteral("jpg");
    e.imageToData(image);
    return e;
}

void XFFileEntity::loadData()
{
    if (holdsData())
        return;
    QFile f(filepath);
    if (!f.open(QIODevice::ReadOnly)) {
        // The path may have been given as a file address.
        const QUrl url(filepath);
        if (!url.isLocalFile())
            return;
        f.setFileName(url.toLocalFile());
        if (!f.open(QIODevice::ReadOnly))
            return;
    }
    setFileData(f.readAll());
    m_filename = QFileInfo(f.fileName()).fileName();
}

void XFFileEntity::imageToData(const QImage& image)
{
    if (image.isNull() || holdsData())
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kImageJPEGQuality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Six fraction digits of the second; the clock gives milliseconds.
    m_filename = now.toString(QStringLiteral("yyyyMMddHHmmss")) + QString::number(now.time().msec()).rightJustified(3, QLatin1Char('0'))
        + QStringLiteral("000") + QString::number(QRandomGenerator::global()->bounded(1000)) + QStringLiteral(".jpg");
    if (filepath.isEmpty())
        filepath = m_filename;
    setFileData(jpeg);
}

QString XFFileEntity::filename() const
{
    if (!m_filename.isEmpty())
        return m_filename;
    // The same file gets the same name on every try: a hand-in or a publication that names it,
    // tried again after its answer never came, is then the same request as before.
    const QUrl url(filepath);
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : filepath);
    const qint64 written = file.exists() ? file.lastModified().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    return QString::number(written) + QStringLiteral("%1").arg(qHash(filepath) % 1024, 4, 10, QLatin1Char('0'));
}

void XFFileEntity::setFileData(const QByteArray& data)
{
    m_fileData = data;
    if (m_fileData.isNull())
        m_fileData = QByteArray("");  // held, though empty
    fileSize = data.size();
}
