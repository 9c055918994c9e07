// A recording as an attacker would craft it: a WAVE or Core Audio header with any sizes and
// rates, then the samples. Its header is read and, when it is accepted, it is encoded to MP3.
#include "FuzzTarget.h"
#include "ZVMP3Encoder.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)  // headers and a few frames; more only costs time
        return 0;
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.caf"));
    const QString output = dir.filePath(QStringLiteral("out.mp3"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ZVMP3Encoder::PCMFormat format;
    QString error;
    if (ZVMP3Encoder::readFormat(input, &format, &error)) {
        if (format.dataOffset < 0 || format.dataOffset > qint64(size) || format.dataOffset + qMax<qint64>(format.dataLength, 0) > qint64(size))
            __builtin_trap();  // the reader promised samples outside the file
        ZVMP3Encoder::encode(input, output, 16000, &error);
    }
    return 0;
}
