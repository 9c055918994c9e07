// Block upload of a 100 MB file to the local server beside curl posting the same blocks to
// the same server; MP3 conversion of a 60 s recording beside the lame command line. The smoke
// run sends 64 KB (one block) and converts one second.
#include "BenchLocalServer.h"
#include "BenchRun.h"
#include "DevServer.h"
#include "XFUploadClient.h"
#include "XFUploadRequestView.h"
#include "ZVConfig.h"
#include "ZVMP3Encoder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The uploader's own block size; bigFile cuts the curl blocks at the same size, so both benches
// send identical blocks.
constexpr qint64 kBlock = XFUploadRequestView::kBlockSize;

// 100 MB in a full run and 64 KB in a smoke run; both are multiples of 4, which bigFile's
// fillRange needs because it fills whole 32-bit words.
qint64 uploadSize() { return BenchRun::size<qint64>(100 * 1000 * 1000, 64 * 1024); }

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The 100 MB file, and the same bytes cut into the blocks curl posts.
QString bigFile()
{
    // Created once per process: the whole file and its block files come from the same buffer, and
    // seed 7 gives the same bytes on every run.
    static const QString path = [] {
        const QString p = scratch().path() + QStringLiteral("/big.bin");
        const qint64 size = uploadSize();
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // One file per block up to the end; the last block is whatever mid leaves, so a size that
        // is not a multiple of kBlock gets a short final block.
        for (qint64 i = 0; i * kBlock < size; ++i) {
            QFile b(scratch().path() + QStringLiteral("/block%1").arg(i));
            b.open(QIODevice::WriteOnly);
            b.write(bytes.mid(i * kBlock, kBlock));
        }
        return p;
    }();
    return path;
}

// Makes the file new to the server (its MD5 changes), so every run sends every block.
void makeFresh(const QString& path, quint64 stamp)
{
    // ReadWrite does not truncate: only the first 8 bytes take the stamp, so the size and block
    // count stay the same while the MD5 changes.
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    char bytes[8];
    qToLittleEndian(stamp, bytes);
    f.write(bytes, 8);
}

void BM_UploadBlocks100MB(benchmark::State& state)
{
    benchLocalServer();
    const QString path = bigFile();
    // Stamps start at 1 here and at 1000 for curl, so neither bench sends a whole file whose hash
    // the other has already produced.
    quint64 stamp = 1;
    for (auto _ : state) {
        // Stamping and building the entity and the view are left out of the timing; only start()
        // and the upload it runs are timed.
        state.PauseTiming();
        makeFresh(path, stamp++);
        auto file = std::make_shared<XFFileEntity>(XFFileEntity::initWithPath(path));
        file->fileType = QStringLiteral("mp4");
        XFUploadRequestView view;
        view.setFileArray({file});
        state.ResumeTiming();
        view.start();
        // Checked right after start(), so the code expects start() to return with the upload
        // finished and fileKey set.
        if (file->fileKey.isEmpty())
            state.SkipWithError("upload failed");
    }
    state.SetBytesProcessed(state.iterations() * uploadSize());
}

// curl posts the same ten blocks, signed, to the same server in one process (one connection),
// then merges them: the server does the same work as for the uploader.
void BM_CurlBlocks100MB(benchmark::State& state)
{
    benchLocalServer();
    bigFile();
    // Ceiling division: the uploadSize of a smoke run, 64 KB, comes to one block.
    const qint64 blocks = (uploadSize() + kBlock - 1) / kBlock;
    quint64 stamp = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh content for the server: the first block's first bytes change, as above.
        const QString first = scratch().path() + QStringLiteral("/block0");
        // Only block0 is stamped, which changes the first bytes exactly as makeFresh changes the
        // big file for the uploader.
        makeFresh(first, stamp++);
        QByteArray whole;
        QStringList hashes;
        // Hashes each block and joins them, so the init request carries the whole file's size and
        // MD5, as the uploader computes them.
        for (qint64 i = 0; i < blocks; ++i) {
            QFile b(scratch().path() + QStringLiteral("/block%1").arg(i));
            b.open(QIODevice::ReadOnly);
            const QByteArray bytes = b.readAll();
            hashes << XFUploadClient::md5(bytes);
            whole += bytes;
        }
        XFUploadClient client;
        QMap<QString, QString> initFields;
        for (const auto& [k, v] : XFUploadClient::signedFields({{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                                                {QStringLiteral("FileSize"), QString::number(whole.size())},
                                                                {QStringLiteral("FileBlocks"), QString::number(blocks)},
                                                                {QStringLiteral("FileType"), QStringLiteral("mp4")},
                                                                {QStringLiteral("FileHash"), XFUploadClient::md5(whole)}}))
            initFields.insert(k, v);
        // The init call runs in this process and outside the timing; its SaveToken ties every
        // block and the final merge to this upload.
        const auto init = client.postForm(ZVConfig::uploadURL() + QStringLiteral("/block/init"), initFields, 10000);
        const QString token = init.json.value(QStringLiteral("SaveToken")).toString();
        QStringList args{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null")};
        for (qint64 i = 0; i < blocks; ++i) {
            // --next starts a new request within the same curl run; the options repeated after it
            // send each block's response to /dev/null.
            if (i > 0)
                args << QStringLiteral("--next") << QStringLiteral("-s") << QStringLiteral("-o") << QStringLiteral("/dev/null");
            // Each block is signed with a fresh time and carries its index and its own hash.
            for (const auto& [k, v] : XFUploadClient::signedFields({{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                                                    {QStringLiteral("SaveToken"), token},
                                                                    {QStringLiteral("BlockIndex"), QString::number(i)},
                                                                    {QStringLiteral("BlockHash"), hashes[i]}}))
                args << QStringLiteral("-F") << k + QStringLiteral("=") + v;
            // The @ makes curl read the block file and send its contents as FileData.
            args << QStringLiteral("-F") << QStringLiteral("FileData=@%1/block%2").arg(scratch().path()).arg(i);
            args << ZVConfig::uploadURL() + QStringLiteral("/block/bput");
        }
        // The merge request has no -o, so only its response reaches stdout, where the FileKey
        // check looks; --data-urlencode sends it as a urlencoded POST.
        args << QStringLiteral("--next") << QStringLiteral("-s");
        for (const auto& [k, v] : XFUploadClient::signedFields({{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                                                                {QStringLiteral("SaveToken"), token}}))
            args << QStringLiteral("--data-urlencode") << k + QStringLiteral("=") + v;
        args << ZVConfig::uploadURL() + QStringLiteral("/block/mkfile");
        // The timing covers only the curl process: every block post and the merge.
        state.ResumeTiming();
        QProcess curl;
        curl.start(QStringLiteral("curl"), args);
        curl.waitForFinished(-1);
        if (!curl.readAllStandardOutput().contains("FileKey"))
            state.SkipWithError("curl upload failed");
    }
    state.SetBytesProcessed(state.iterations() * uploadSize());
}

// A 60 s recording as the recorder panel makes it: 44.1 kHz, two channels, 16 bit.
QString recording()
{
    static const QString path = [] {
        // Frames = 44100 × 60 = 2,646,000 in a full run; at two channels and two bytes per sample
        // that is 10,584,000 PCM bytes.
        const int rate = 44100, channels = 2;
        const qint64 frames = qint64(rate) * BenchRun::size(60, 1);
        QByteArray pcm(frames * channels * 2, Qt::Uninitialized);
        auto* s = reinterpret_cast<qint16*>(pcm.data());
        QRandomGenerator noise(3);
        for (qint64 i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                s[i * channels + c] = qint16(6000 * std::sin(2 * M_PI * (220 + 330 * c) * double(i) / rate) + int(noise.bounded(400)) - 200);
        // A 44-byte PCM WAV header: the RIFF size is 36 plus the data size, then a 16-byte fmt
        // chunk with format 1, byte rate 44100 × 4 = 176400 and block align 4.
        QByteArray header = "RIFF";
        auto put32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); header.append(b, 4); };
        auto put16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); header.append(b, 2); };
        put32(quint32(36 + pcm.size()));
        header += "WAVEfmt ";
        put32(16);
        put16(1);
        put16(channels);
        put32(rate);
        put32(rate * channels * 2);
        put16(channels * 2);
        put16(16);
        header += "data";
        put32(quint32(pcm.size()));
        const QString p = scratch().path() + QStringLiteral("/voice.wav");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(header + pcm);
        return p;
    }();
    return path;
}

void BM_MP3Encoder60s(benchmark::State& state)
{
    const QString in = recording();
    const QString out = scratch().path() + QStringLiteral("/voice.mp3");
    for (auto _ : state) {
        QString error;
        // Each pass overwrites the same output; its size after the loop goes to mp3_bytes, to be
        // compared with lame's.
        if (!ZVMP3Encoder::encode(in, out, 44100, &error))
            state.SkipWithError("conversion failed");
    }
    state.counters["mp3_bytes"] = double(QFileInfo(out).size());
}

// The same settings on the command line: variable bit rate, LAME's default quality 4.
void BM_LameCommand60s(benchmark::State& state)
{
    const QString in = recording();
    const QString out = scratch().path() + QStringLiteral("/voice-cli.mp3");
    for (auto _ : state) {
        QProcess lame;
        lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-V"), QStringLiteral("4"), in, out});
        // -1 waits with no timeout; a nonzero exit code counts as failure.
        lame.waitForFinished(-1);
        if (lame.exitCode() != 0)
            state.SkipWithError("lame failed");
    }
    state.counters["mp3_bytes"] = double(QFileInfo(out).size());
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    // The uploader shows its progress cover: a widget.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed number of runs, the same for all four benches.
    const int64_t runs = BenchRun::iterations(5);
    // Real time, because curl and lame do their work in child processes whose processor time this
    // process does not count.
    BenchRun::add("BM_UploadBlocks100MB", BM_UploadBlocks100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    BenchRun::add("BM_CurlBlocks100MB", BM_CurlBlocks100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    BenchRun::add("BM_MP3Encoder60s", BM_MP3Encoder60s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    BenchRun::add("BM_LameCommand60s", BM_LameCommand60s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    BenchRun::goal("block upload / curl, same blocks",
                   [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_UploadBlocks100MB", "BM_CurlBlocks100MB"); }, 0);
    BenchRun::goal("MP3 conversion / lame command",
                   [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_MP3Encoder60s", "BM_LameCommand60s"); }, 0);
    return BenchRun::run(argc, argv);
}
