// The speech engine: preparing it from its archive, and scoring a take of 1 to 16 seconds
// (espeak-ng reading a paragraph, cut to the length) against the text it says.
#include "MediaDecoder.h"
#include "SpeechEngine.h"
#include "ZVSpeechEngineHolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

namespace {

const char* const kParagraph =
    "The quick brown fox jumps over the lazy dog. I like to read books in the morning. "
    "Hello, how are you today? My sister plays the piano every Sunday. We went to the park "
    "after school. Can you open the window please? The weather is nice and the sun is warm. "
    "Our teacher gave us homework about animals that live in the forest.";

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QVector<qint16>& paragraphSamples()
{
    static const QVector<qint16> samples = [] {
        const QString wav = scratch().path() + QStringLiteral("/paragraph.wav");
        QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, QString::fromLatin1(kParagraph)});
        const QByteArray pcm = platform::MediaDecoder::decodeAudioFile(wav, {platform::SpeechEngine::kSampleRate, 1, 16});
        QVector<qint16> s(pcm.size() / 2);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        return s;
    }();
    return samples;
}

platform::SpeechScorer& scorer()
{
    static std::shared_ptr<platform::SpeechScorer> s =
        platform::SpeechEngine::prepare(ZVSpeechEngineHolder::defaultArchivePath(), scratch().path() + QStringLiteral("/res"));
    return *s;
}

void BM_PrepareFromArchive(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        auto s = platform::SpeechEngine::prepare(ZVSpeechEngineHolder::defaultArchivePath(),
                                                 scratch().path() + QStringLiteral("/prep%1").arg(run++));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_PrepareFromArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// Scoring time against the take's length; the reference is the whole paragraph, as a student
// who stopped early would give.
void BM_ScoreTake(benchmark::State& state)
{
    const QVector<qint16>& all = paragraphSamples();
    const qsizetype n = std::min<qsizetype>(all.size(), state.range(0) * platform::SpeechEngine::kSampleRate);
    const QVector<qint16> take = all.mid(0, n);
    const QVariantMap params{{"request", QVariantMap{{"coreType", "en.sent.score"}, {"refText", kParagraph}, {"rank", 100}}}};
    platform::SpeechScorer& s = scorer();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::SpeechEngine::scoreSamples(s, take, QStringLiteral("b"), params));
    state.counters["audio_s"] = double(n) / platform::SpeechEngine::kSampleRate;
    state.counters["x_realtime"] = benchmark::Counter(double(n) / platform::SpeechEngine::kSampleRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScoreTake)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
