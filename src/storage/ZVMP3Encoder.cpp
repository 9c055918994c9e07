/*
 * Converts a 16-bit mono or stereo linear-PCM recording in a WAVE or Core Audio file to MP3 with
 * LAME. readFormat tells the container by its first bytes and walks its chunks for the sample
 * rate, channels, sample size, byte order and the place and length of the samples, then refuses
 * anything but 16-bit one- or two-channel audio. encode reads the samples in blocks of
 * kFramesPerRead frames, swaps bytes when the file's order differs from the machine's, feeds LAME,
 * flushes it and writes the VBR header over the stream's start. Any failure after the output is
 * opened deletes the partial MP3.
 */
#include "ZVMP3Encoder.h"

#include <QFile>
#include <QtEndian>

#include <lame/lame.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Returns false so callers can write "return fail(...)"; a null error pointer is allowed.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }
qint64 be64(const char* p) { return qFromBigEndian<qint64>(p); }

bool readWave(QFile& f, ZVMP3Encoder::PCMFormat* out, QString* error)
{
    // RIFF chunks after the 12-byte "RIFF<size>WAVE" header; "fmt " must precede "data".
    bool haveFormat = false;
    // Starts after the header readFormat has already checked.
    qint64 pos = 12;
    const qint64 fileSize = f.size();
    while (pos + 8 <= fileSize) {
        if (!f.seek(pos))
            return fail(error, QStringLiteral("cannot seek in the recording"));
        const QByteArray head = f.read(8);
        if (head.size() != 8)
            return fail(error, QStringLiteral("truncated chunk header"));
        const QByteArray id = head.left(4);
        // The size is an unsigned 32-bit field, so it is never negative here.
        const qint64 size = le32(head.constData() + 4);
        if (id == "fmt ") {
            if (size < 16)
                return fail(error, QStringLiteral("format chunk too short"));
            // At most 40 bytes: enough for the basic 16-byte form and for the extensible form's
            // sub-format tag at offset 24; the rest is skipped through pos.
            const QByteArray fmt = f.read(qMin<qint64>(size, 40));
            if (fmt.size() < 16)
                return fail(error, QStringLiteral("truncated format chunk"));
            quint16 tag = le16(fmt.constData());
            if (tag == 0xFFFE && fmt.size() >= 26)  // WAVE_FORMAT_EXTENSIBLE: the sub-format says
                tag = le16(fmt.constData() + 24);
            // Tag 1 is integer PCM; float and compressed formats are refused.
            if (tag != 1)
                return fail(error, QStringLiteral("not linear PCM (format %1)").arg(tag));
            out->channels = le16(fmt.constData() + 2);
            out->sampleRate = int(le32(fmt.constData() + 4));
            out->bitsPerSample = le16(fmt.constData() + 14);
            out->bigEndian = false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail(error, QStringLiteral("data before format"));
            out->dataOffset = pos + 8;
            // A recorder that never finalised its header leaves 0 or a size past the end.
            out->dataLength = (size == 0 || out->dataOffset + size > fileSize) ? fileSize - out->dataOffset : size;
            return true;
        }
        // Chunks are padded to an even length: a 7-byte chunk moves pos by 8 + 7 + 1 = 16.
        pos += 8 + size + (size & 1);
    }
    return fail(error, QStringLiteral("no data chunk"));
}

// Above any rate a recorder uses; keeps the rounding in range of an int.
constexpr double kMaxSampleRate = 1'000'000;

bool readCaf(QFile& f, ZVMP3Encoder::PCMFormat* out, QString* error)
{
    // Core Audio Format: big-endian chunks after the 8-byte file header; "desc" comes first.
    bool haveFormat = false;
    // The file header is "caff", a 16-bit version and 16-bit flags.
    qint64 pos = 8;
    const qint64 fileSize = f.size();
    while (pos + 12 <= fileSize) {
        if (!f.seek(pos))
            return fail(error, QStringLiteral("cannot seek in the recording"));
        const QByteArray head = f.read(12);
        if (head.size() != 12)
            return fail(error, QStringLiteral("truncated chunk header"));
        const QByteArray id = head.left(4);
        const qint64 size = be64(head.constData() + 4);
        if (id == "desc") {
            const QByteArray d = f.read(32);
            if (d.size() < 32)
                return fail(error, QStringLiteral("truncated description chunk"));
            double rate = 0;
            // The rate is a big-endian IEEE double: read as an integer in host order, then its
            // bits are copied into the double.
            const quint64 bits = qFromBigEndian<quint64>(d.constData());
            std::memcpy(&rate, &bits, sizeof rate);
            if (d.mid(8, 4) != "lpcm")
                return fail(error, QStringLiteral("not linear PCM"));
            const quint32 flags = be32(d.constData() + 12);
            // Flag bit 0 marks float samples and bit 1 little-endian ones, so big-endian is bit 1
            // being clear.
            if (flags & 1u)  // floating-point samples
                return fail(error, QStringLiteral("floating-point samples are not supported"));
            // NaN, negative or absurd rates become "not given" (the caller's fallback rate).
            out->sampleRate = rate >= 1 && rate <= kMaxSampleRate ? int(std::lround(rate)) : 0;
            // Channels per frame sit at 24 and bits per channel at 28; the packet fields before
            // them are not used.
            out->channels = int(be32(d.constData() + 24));
            out->bitsPerSample = int(be32(d.constData() + 28));
            out->bigEndian = !(flags & 2u);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail(error, QStringLiteral("data before description"));
            if (pos + 12 + 4 > fileSize)
                return fail(error, QStringLiteral("truncated data chunk"));
            out->dataOffset = pos + 12 + 4;  // after the edit count
            // -1 (unknown) or a size past the end means "to the end"; compared as the room left,
            // since a size near the 64-bit maximum would overflow the sum.
            const qint64 room = fileSize - out->dataOffset;
            // Example: size -1 gives the room left; size 1004 with 2000 bytes of room gives 1000.
            out->dataLength = size < 4 || size - 4 > room ? room : size - 4;
            return true;
        }
        // A chunk that claims more than the file holds ends the walk (and cannot overflow pos).
        if (size < 0 || size > fileSize - (pos + 12))
            break;
        pos += 12 + size;
    }
    return fail(error, QStringLiteral("no data chunk"));
}

struct LameDeleter {
    // Lets the unique_ptr release LAME's state on every return path.
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

} // namespace

bool ZVMP3Encoder::readFormat(const QString& path, PCMFormat* format, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot open the recording"));
    const QByteArray magic = f.read(12);
    PCMFormat fmt;
    bool ok = false;
    // WAVE needs all 12 bytes; Core Audio is recognised from the first 8.
    if (magic.size() == 12 && magic.startsWith("RIFF") && magic.mid(8, 4) == "WAVE")
        ok = readWave(f, &fmt, error);
    else if (magic.size() >= 8 && magic.startsWith("caff"))
        ok = readCaf(f, &fmt, error);
    else
        return fail(error, QStringLiteral("not a WAVE or Core Audio recording"));
    if (!ok)
        return false;
    if (fmt.bitsPerSample != 16)
        return fail(error, QStringLiteral("only 16-bit samples are supported"));
    if (fmt.channels != 1 && fmt.channels != 2)
        return fail(error, QStringLiteral("only mono or stereo recordings are supported"));
    *format = fmt;
    return true;
}

bool ZVMP3Encoder::encode(const QString& inputPath, const QString& outputPath, int fallbackRate, QString* error)
{
    PCMFormat fmt;
    if (!readFormat(inputPath, &fmt, error))
        return false;
    // A rate of 0 comes only from a Core Audio rate read as "not given".
    if (fmt.sampleRate <= 0)
        fmt.sampleRate = fallbackRate;
    QFile in(inputPath);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(fmt.dataOffset))
        return fail(error, QStringLiteral("cannot read the recording"));
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QStringLiteral("cannot write the MP3 file"));
    // Closes and deletes the partial output so a failed conversion leaves no MP3 behind.
    auto abandon = [&](const QString& why) {
        out.close();
        QFile::remove(outputPath);
        return fail(error, why);
    };

    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame)
        return abandon(QStringLiteral("lame_init failed"));
    if (lame_set_in_samplerate(lame.get(), fmt.sampleRate) < 0 || lame_set_num_channels(lame.get(), fmt.channels) < 0
        || lame_set_VBR(lame.get(), vbr_default) < 0)
        return abandon(QStringLiteral("LAME refused the settings"));
    if (lame_init_params(lame.get()) < 0)
        return abandon(QStringLiteral("LAME refused the settings"));

    // Two bytes per 16-bit sample per channel: a stereo frame is 4 bytes.
    const int frameBytes = 2 * fmt.channels;
    // LAME's own bound for one call: 1.25 × samples per channel + 7200 bytes.
    const int mp3Capacity = kFramesPerRead * 5 / 4 + 7200;
    std::vector<unsigned char> mp3(size_t(mp3Capacity), 0);
    std::vector<short> pcm(size_t(kFramesPerRead) * size_t(fmt.channels));
    // A negative length means everything from the data offset to the end of the file.
    qint64 remaining = fmt.dataLength < 0 ? in.size() - fmt.dataOffset : fmt.dataLength;
    // Example: stereo with 1003 bytes of data encodes 1000.
    remaining -= remaining % frameBytes;  // a trailing partial frame is dropped

    auto write = [&](int n) { return n == 0 || out.write(reinterpret_cast<const char*>(mp3.data()), n) == n; };
    while (remaining > 0) {
        // Both operands are whole frames, so each read asks for whole frames.
        const qint64 want = qMin<qint64>(remaining, qint64(kFramesPerRead) * frameBytes);
        const qint64 got = in.read(reinterpret_cast<char*>(pcm.data()), want);
        if (got < 0)
            return abandon(QStringLiteral("cannot read the recording"));
        // A short read ending mid-frame drops those bytes here and ends the loop below.
        const int frames = int(got / frameBytes);
        if (frames == 0)
            break;
        remaining -= got;
        // Samples are swapped only when the file's byte order differs from the machine's.
        const bool swap = fmt.bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian);
        if (swap)
            for (int i = 0; i < frames * fmt.channels; ++i)
                pcm[size_t(i)] = qbswap(pcm[size_t(i)]);
        // Stereo goes in as one interleaved buffer; mono passes no right channel.
        const int n = fmt.channels == 2
            ? lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, mp3.data(), mp3Capacity)
            : lame_encode_buffer(lame.get(), pcm.data(), nullptr, frames, mp3.data(), mp3Capacity);
        if (n < 0)
            return abandon(QStringLiteral("LAME failed to encode (%1)").arg(n));
        if (!write(n))
            return abandon(QStringLiteral("cannot write the MP3 file"));
        if (got < want)
            break;  // the file ended before the header said
    }
    // Emits the frames LAME still holds in its buffers.
    const int n = lame_encode_flush(lame.get(), mp3.data(), mp3Capacity);
    if (n < 0)
        return abandon(QStringLiteral("LAME failed to flush (%1)").arg(n));
    if (!write(n))
        return abandon(QStringLiteral("cannot write the MP3 file"));
    // The VBR header at the start of the stream: players read the true duration from it.
    const size_t tagSize = lame_get_lametag_frame(lame.get(), mp3.data(), mp3.size());
    // The tag overwrites the placeholder frame at the stream's start, so it is written at offset 0
    // after all the audio, and only when it fits the buffer.
    if (tagSize > 0 && tagSize <= mp3.size()) {
        if (!out.seek(0) || out.write(reinterpret_cast<const char*>(mp3.data()), qint64(tagSize)) != qint64(tagSize))
            return abandon(QStringLiteral("cannot write the MP3 file"));
    }
    // A failed flush still removes the output, so a short MP3 is never reported as done.
    if (!out.flush())
        return abandon(QStringLiteral("cannot write the MP3 file"));
    out.close();
    return true;
}
