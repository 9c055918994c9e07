#pragma once
#include "AudioFormat.h"

#include <QFile>
#include <QString>

namespace platform {

// Writes linear PCM into a RIFF/WAVE file: a 44-byte header whose sizes are kept right after
// every append, so that a file cut short by a crash still reads as what was recorded.
class WaveFileWriter {
public:
    WaveFileWriter() = default;
    ~WaveFileWriter() { close(); }
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Creates or truncates the file.
    bool open(const QString& path, const AudioFormat& format, QString* error = nullptr);
    bool append(const QByteArray& pcm);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    qint64 dataBytes() const { return m_dataBytes; }
    double seconds() const { return m_format.secondsForBytes(m_dataBytes); }

    static constexpr int kHeaderSize = 44;

private:
    void writeSizes();
    QFile m_file;
    AudioFormat m_format;
    qint64 m_dataBytes = 0;
};

} // namespace platform
