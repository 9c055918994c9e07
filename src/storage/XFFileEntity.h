#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// One file to upload: a path on disk (read block by block) or bytes held in memory, and the
// key the upload gives it. The uploader fills blockCount, fileSize and fileKey.
class XFFileEntity {
public:
    XFFileEntity() = default;
    // The path, with the whole file held in memory.
    static XFFileEntity initFile(const QString& path);
    // The path only; the uploader reads the file block by block.
    static XFFileEntity initWithPath(const QString& path);
    // A picture held as JPEG (quality 0.75), type "jpg".
    static XFFileEntity initFileWithImage(const QImage& image);

    // Reads the file at filepath when no bytes are held yet.
    void loadData();
    // Holds the picture as JPEG when no bytes are held yet.
    void imageToData(const QImage& image);

    QString filepath;
    QString fileType;
    qint64 fileSize = 0;
    qint64 blockCount = 0;
    QString fileKey;
    QString totalTime;

    // The stored name, or one made from the file: the time it was written in milliseconds and a
    // number below 1024 drawn from its path.
    QString filename() const;
    void setFilename(const QString& name) { m_filename = name; }
    const QByteArray& fileData() const { return m_fileData; }
    // Also sets fileSize to the length.
    void setFileData(const QByteArray& data);
    bool holdsData() const { return !m_fileData.isNull(); }

    static constexpr int kImageJPEGQuality = 75;

private:
    QString m_filename;
    QByteArray m_fileData;
};
