/*
 * Builds a standard 44-byte RIFF/WAVE header on open, then appends PCM at the end of the data.
 * After each append it rewrites both size fields, so the sizes on disk match the bytes written so
 * far. open must come before append; close only closes the file and leaves the sizes as last
 * written.
 */
#include "WaveFileWriter.h"

#include <QtEndian>

namespace platform {

namespace {
// qToLittleEndian stores the value least significant byte first, as RIFF requires on any host.
void putLE32(QByteArray& b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}
void putLE16(QByteArray& b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}
} // namespace

bool WaveFileWriter::open(const QString& path, const AudioFormat& format, QString* error)
{
    close();
    m_format = format;
    m_dataBytes = 0;
    m_file.setFileName(path);
    if (!format.isValid() || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = format.isValid() ? m_file.errorString() : QStringLiteral("unsupported sound format");
        return false;
    }
    QByteArray header = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, none
    // yet.
    putLE32(header, 36);
    header += "WAVEfmt ";
    putLE32(header, 16);
    putLE16(header, 1);  // linear PCM
    putLE16(header, quint16(format.channels));
    putLE32(header, quint32(format.sampleRate));
    // Byte rate; for example, 44100 Hz with 4-byte frames gives 176400.
    putLE32(header, quint32(format.sampleRate * format.bytesPerFrame()));
    putLE16(header, quint16(format.bytesPerFrame()));
    putLE16(header, quint16(format.bitsPerSample));
    header += "data";
    putLE32(header, 0);
    return m_file.write(header) == kHeaderSize;
}

bool WaveFileWriter::append(const QByteArray& pcm)
{
    if (!m_file.isOpen())
        return false;
    if (pcm.isEmpty())
        return true;
    // writeSizes leaves the position at 44, so each append seeks back to the end of the data.
    m_file.seek(kHeaderSize + m_dataBytes);
    if (m_file.write(pcm) != pcm.size())
        return false;
    m_dataBytes += pcm.size();
    writeSizes();
    return true;
}

void WaveFileWriter::writeSizes()
{
    QByteArray riff, data;
    putLE32(riff, quint32(36 + m_dataBytes));
    putLE32(data, quint32(m_dataBytes));
    m_file.seek(4);
    m_file.write(riff);
    // Offset 40 is the data chunk's size field, the header's last four bytes.
    m_file.seek(40);
    m_file.write(data);
    m_file.flush();
}

void WaveFileWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace platform
