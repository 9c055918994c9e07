// Recording headers written by an attacker rather than a recorder: sizes near the 64-bit
// maximum, rates that are not numbers. The reader refuses or clamps them; it never computes
// an offset that overflows.
#include "MediaSamples.h"
#include "ZVFileLocalPath.h"
#include "ZVMP3Encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

QByteArray cafHeader() { return QByteArray("caff") + QByteArray("\0\1\0\0", 4); }

QByteArray cafChunk(const char* id, quint64 size, const QByteArray& body = {})
{
    QByteArray c(id);
    media::putBE64(c, size);
    return c + body;
}

QByteArray cafDescription(double rate)
{
    QByteArray d;
    quint64 bits;
    std::memcpy(&bits, &rate, 8);
    media::putBE64(d, bits);
    d += "lpcm";
    media::putBE32(d, 2 | 4);
    media::putBE32(d, 4);
    media::putBE32(d, 1);
    media::putBE32(d, 2);
    media::putBE32(d, 16);
    return cafChunk("desc", 32, d);
}

constexpr quint64 kHuge = quint64(std::numeric_limits<qint64>::max());

struct HeaderCase {
    const char* name;
    QByteArray bytes;
    bool readable;
    const char* error;   // when not readable
    int sampleRate;      // when readable
    qint64 dataLength;   // when readable
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HostileRecordingHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HostileRecordingHeader, IsReadWithoutOverflow)
{
    const HeaderCase& c = GetParam();
    const QString path = ZVFileLocalPath::getTempPath() + QStringLiteral("/hostile.caf");
    ASSERT_TRUE(media::write(path, c.bytes));
    ZVMP3Encoder::PCMFormat format;
    QString error;
    ASSERT_EQ(ZVMP3Encoder::readFormat(path, &format, &error), c.readable) << error.toStdString();
    if (!c.readable) {
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        return;
    }
    EXPECT_EQ(format.sampleRate, c.sampleRate);
    EXPECT_EQ(format.dataLength, c.dataLength);
    EXPECT_EQ(format.dataOffset + format.dataLength, c.bytes.size());
}

const QByteArray kSamples(8, '\1');

INSTANTIATE_TEST_SUITE_P(Cases, HostileRecordingHeader, ::testing::Values(
    // Twenty bytes: a chunk claiming nearly 2^63 bytes used to push the next offset past the maximum.
    HeaderCase{"HugeChunkIn20Bytes", cafHeader() + cafChunk("free", kHuge - 7), false, "no data chunk", 0, 0},
    HeaderCase{"HugeChunkAfterDescription", cafHeader() + cafDescription(44100) + cafChunk("free", kHuge), false, "no data chunk", 0, 0},
    HeaderCase{"ChunkLongerThanTheFile", cafHeader() + cafDescription(44100) + cafChunk("free", 100, "xx"), false, "no data chunk", 0, 0},
    // A data chunk without room for its edit count holds no samples.
    HeaderCase{"DataChunkCutBeforeItsEditCount", cafHeader() + cafDescription(44100) + cafChunk("data", 12, QByteArray(2, '\0')), false, "truncated data chunk", 0, 0},
    HeaderCase{"NegativeChunkSize", cafHeader() + cafDescription(44100) + cafChunk("free", quint64(-5)), false, "no data chunk", 0, 0},
    // A data chunk that claims nearly 2^63 bytes runs to the end of the file.
    HeaderCase{"HugeDataChunk", cafHeader() + cafDescription(44100) + cafChunk("data", kHuge, QByteArray(4, '\0') + kSamples), true, nullptr, 44100, 8},
    HeaderCase{"DataChunkJustBelowTheMaximum", cafHeader() + cafDescription(22050) + cafChunk("data", kHuge - 20, QByteArray(4, '\0') + kSamples), true, nullptr, 22050, 8},
    HeaderCase{"UnknownDataSize", cafHeader() + cafDescription(8000) + cafChunk("data", quint64(-1), QByteArray(4, '\0') + kSamples), true, nullptr, 8000, 8},
    // Rates that are no rate leave the choice to the caller's fallback.
    HeaderCase{"RateNotANumber", cafHeader() + cafDescription(std::numeric_limits<double>::quiet_NaN()) + cafChunk("data", 12, QByteArray(4, '\0') + kSamples), true, nullptr, 0, 8},
    HeaderCase{"RateOf1e300", cafHeader() + cafDescription(1e300) + cafChunk("data", 12, QByteArray(4, '\0') + kSamples), true, nullptr, 0, 8},
    HeaderCase{"NegativeRate", cafHeader() + cafDescription(-44100) + cafChunk("data", 12, QByteArray(4, '\0') + kSamples), true, nullptr, 0, 8}));

} // namespace
