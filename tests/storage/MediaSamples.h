#pragma once
// Recordings and videos made by the tests themselves.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cmath>

namespace media {

// 16-bit PCM samples of a tone, interleaved, in the machine's (little-endian) order.
inline QByteArray tone(int rate, int channels, double seconds)
{
    const qint64 frames = qint64(std::llround(rate * seconds));
    QByteArray pcm(int(frames * channels * 2), '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = qint16(8000 * std::sin(2 * M_PI * (440 + 110 * c) * double(i) / rate));
    return pcm;
}

inline void put32(QByteArray& b, quint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); }
inline void put16(QByteArray& b, quint16 v) { char x[2]; qToLittleEndian(v, x); b.append(x, 2); }
inline void putBE32(QByteArray& b, quint32 v) { char x[4]; qToBigEndian(v, x); b.append(x, 4); }
inline void putBE64(QByteArray& b, quint64 v) { char x[8]; qToBigEndian(v, x); b.append(x, 8); }

// A RIFF/WAVE file; extraChunk adds a chunk between "fmt " and "data", as recorders do.
inline QByteArray wave(int rate, int channels, double seconds, int extraChunk = 0)
{
    const QByteArray pcm = tone(rate, channels, seconds);
    QByteArray fmt;
    put16(fmt, 1);
    put16(fmt, quint16(channels));
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * channels * 2));
    put16(fmt, quint16(channels * 2));
    put16(fmt, 16);
    QByteArray body = "WAVE";
    body += "fmt ";
    put32(body, quint32(fmt.size()));
    body += fmt;
    if (extraChunk > 0) {
        body += "LIST";
        put32(body, quint32(extraChunk));
        body += QByteArray(extraChunk, 'x');
        if (extraChunk & 1)
            body += '\0';
    }
    body += "data";
    put32(body, quint32(pcm.size()));
    body += pcm;
    QByteArray file = "RIFF";
    put32(file, quint32(body.size()));
    return file + body;
}

// A Core Audio file of 16-bit little-endian linear PCM, as the phone's recorder writes.
inline QByteArray caf(int rate, int channels, double seconds)
{
    const QByteArray pcm = tone(rate, channels, seconds);
    QByteArray f = "caff";
    f.append('\0').append('\1').append('\0').append('\0');
    f += "desc";
    putBE64(f, 32);
    double r = rate;
    quint64 bits;
    std::memcpy(&bits, &r, 8);
    putBE64(f, bits);
    f += "lpcm";
    putBE32(f, 2 | 4);  // little-endian, packed
    putBE32(f, quint32(channels * 2));
    putBE32(f, 1);
    putBE32(f, quint32(channels));
    putBE32(f, 16);
    f += "free";
    putBE64(f, 4000);  // the recorder's padding before the samples
    f += QByteArray(4000, '\0');
    f += "data";
    putBE64(f, quint64(pcm.size() + 4));
    putBE32(f, 0);  // edit count
    return f + pcm;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ffprobe's view of a media file: "key=value" lines of the given entries.
inline QString probe(const QString& path, const QString& entries, const QString& streams = QString())
{
    QProcess p;
    QStringList args{QStringLiteral("-v"), QStringLiteral("error")};
    if (!streams.isEmpty())
        args << QStringLiteral("-select_streams") << streams;
    args << QStringLiteral("-show_entries") << entries << QStringLiteral("-of") << QStringLiteral("default=nw=1") << path;
    p.start(QStringLiteral("ffprobe"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The decoded duration in seconds: every packet decoded by ffmpeg, not the header's estimate.
inline double decodedDuration(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-f"),
                                       QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                                       QStringLiteral("8000"), QStringLiteral("-")});
    p.waitForFinished(60000);
    return double(p.readAllStandardOutput().size()) / 2.0 / 8000.0;
}

} // namespace media
