// The speech engine: preparing it from its archive, and scoring a take of 1 to 16 seconds
// (espeak-ng reading a paragraph, cut to the length) against the text it says.
#include "ZVModules.h"
#include "BenchRun.h"
#include "MediaDecoder.h"
#include "SpeechEngine.h"
#include "ZVSpeechEngineHolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

namespace {

// The same text is what espeak-ng reads in paragraphSamples and the refText that BM_ScoreTake
// scores against.
const char* const kParagraph =
    "The quick brown fox jumps over the lazy dog. I like to read books in the morning. "
    "Hello, how are you today? My sister plays the piano every Sunday. We went to the park "
    "after school. Can you open the window please? The weather is nice and the sun is warm. "
    "Our teacher gave us homework about animals that live in the forest.";

// A function-local static, so the folder is created on first use and lasts the whole run; the WAV,
// the shared engine and every prep folder live under it.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QVector<qint16>& paragraphSamples()
{
    // Synthesized and decoded once, on the first call; every BM_ScoreTake argument then cuts its
    // take from these samples.
    static const QVector<qint16> samples = [] {
        const QString wav = scratch().path() + QStringLiteral("/paragraph.wav");
        QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, QString::fromLatin1(kParagraph)});
        const QByteArray pcm = platform::MediaDecoder::decodeAudioFile(wav, {platform::SpeechEngine::kSampleRate, 1, 16});
        // Two bytes per sample, little-endian; an odd trailing byte is dropped by the division. If
        // decoding yields no bytes, the vector is empty and BM_ScoreTake skips.
        QVector<qint16> s(pcm.size() / 2);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        return s;
    }();
    return samples;
}

platform::SpeechScorer& scorer()
{
    // Prepared once into scratch/res and shared by all BM_ScoreTake arguments, so preparation
    // never counts toward scoring time.
    static std::shared_ptr<platform::SpeechScorer> s =
        platform::SpeechEngine::prepare(ZVSpeechEngineHolder::defaultArchivePath(), scratch().path() + QStringLiteral("/res"));
    return *s;
}

void BM_PrepareFromArchive(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        // A new folder on each iteration (prep0, prep1, ...), so every preparation starts from the
        // archive and never from an earlier one's output.
        auto s = platform::SpeechEngine::prepare(ZVSpeechEngineHolder::defaultArchivePath(),
                                                 scratch().path() + QStringLiteral("/prep%1").arg(run++));
        if (!s)
            state.SkipWithError("the engine was not prepared");
        benchmark::DoNotOptimize(s);
    }
}

// Scoring time against the take's length; the reference is the whole paragraph, as a student
// who stopped early would give.
void BM_ScoreTake(benchmark::State& state)
{
    const QVector<qint16>& all = paragraphSamples();
    // The argument in seconds times the sample rate, capped at the paragraph's length: asking for
    // more seconds than espeak-ng produced scores the whole paragraph, and audio_s then reports
    // the true length.
    const qsizetype n = std::min<qsizetype>(all.size(), state.range(0) * platform::SpeechEngine::kSampleRate);
    const QVector<qint16> take = all.mid(0, n);
    const QVariantMap params{{"request", QVariantMap{{"coreType", "en.sent.score"}, {"refText", kParagraph}, {"rank", 100}}}};
    if (take.isEmpty()) {
        state.SkipWithError("no take to score");
        return;
    }
    platform::SpeechScorer& s = scorer();
    for (auto _ : state) {
        const QString answer = platform::SpeechEngine::scoreSamples(s, take, QStringLiteral("b"), params);
        if (!answer.contains(QStringLiteral("overall")))
            state.SkipWithError("the take was not scored");
        benchmark::DoNotOptimize(answer);
    }
    state.counters["audio_s"] = double(n) / platform::SpeechEngine::kSampleRate;
    // An iteration-invariant rate: audio seconds times iterations, divided by elapsed time, gives
    // the seconds of speech scored per second.
    state.counters["x_realtime"] = benchmark::Counter(double(n) / platform::SpeechEngine::kSampleRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    QCoreApplication app(argc, argv);
    ZVModules::install();
    // A small fixed iteration count, because each iteration prepares the engine from the archive
    // all over again.
    BenchRun::add("BM_PrepareFromArchive", BM_PrepareFromArchive)->Unit(benchmark::kMillisecond)->Iterations(BenchRun::iterations(3));
    auto* score = BenchRun::add("BM_ScoreTake", BM_ScoreTake)->Unit(benchmark::kMillisecond)->Arg(1);
    if (!BenchRun::smoke())   // longer takes only: the same scoring
        score->Arg(2)->Arg(4)->Arg(8)->Arg(16);
    return BenchRun::run(argc, argv);
}
