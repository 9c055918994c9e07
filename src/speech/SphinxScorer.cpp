#include "SphinxScorer.h"

#include "EnglishWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

extern "C" {
#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>
}

namespace platform {

namespace {

constexpr int kSampleRate = 16000;
constexpr int kFrameSamples = 160;  // the recogniser's 10 ms frame
// Frames quieter than this (dB below full scale) are silence; a take with less speech than
// kMinSpeechMs scores 0 whatever the recogniser makes of it.
constexpr double kSilenceDb = -42.0;
constexpr int kMinSpeechMs = 150;
// A phone's goodness of pronunciation (per frame, the forced phone against the free phone loop,
// in the recogniser's scaled log units) maps linearly to 100 at kGopFull and to 0 at kGopZero.
constexpr double kGopFull = -20;
constexpr double kGopZero = -120;
const char* const kSilence = "<sil>";

// A word missing from the dictionary is read letter by letter with plain English spelling rules;
// rough, but it keeps names and made-up words in the alignment.
QStringList spellOut(const QString& word)
{
    static const QList<QPair<QString, QStringList>> rules = {
        {"tch", {"CH"}}, {"sh", {"SH"}}, {"ch", {"CH"}}, {"th", {"TH"}}, {"ph", {"F"}}, {"ck", {"K"}},
        {"ng", {"NG"}}, {"wh", {"W"}}, {"qu", {"K", "W"}}, {"ee", {"IY"}}, {"ea", {"IY"}}, {"oo", {"UW"}},
        {"ou", {"AW"}}, {"ai", {"EY"}}, {"ay", {"EY"}}, {"oa", {"OW"}}, {"oi", {"OY"}}, {"oy", {"OY"}},
        {"a", {"AE"}}, {"b", {"B"}}, {"c", {"K"}}, {"d", {"D"}}, {"e", {"EH"}}, {"f", {"F"}},
        {"g", {"G"}}, {"h", {"HH"}}, {"i", {"IH"}}, {"j", {"JH"}}, {"k", {"K"}}, {"l", {"L"}},
        {"m", {"M"}}, {"n", {"N"}}, {"o", {"AA"}}, {"p", {"P"}}, {"q", {"K"}}, {"r", {"R"}},
        {"s", {"S"}}, {"t", {"T"}}, {"u", {"AH"}}, {"v", {"V"}}, {"w", {"W"}}, {"x", {"K", "S"}},
        {"y", {"Y"}}, {"z", {"Z"}}, {"0", {"OW"}}, {"1", {"W", "AH", "N"}}, {"2", {"T", "UW"}},
        {"3", {"TH", "R", "IY"}}, {"4", {"F", "AO", "R"}}, {"5", {"F", "AY", "V"}},
        {"6", {"S", "IH", "K", "S"}}, {"7", {"S", "EH", "V", "AH", "N"}}, {"8", {"EY", "T"}},
        {"9", {"N", "AY", "N"}},
    };
    QStringList phones;
    int i = 0;
    while (i < word.size()) {
        bool matched = false;
        for (const auto& [letters, sounds] : rules) {
            if (word.mid(i, letters.size()) == letters) {
                for (const QString& p : sounds)
                    if (phones.isEmpty() || phones.last() != p)
                        phones << p;
                i += letters.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i;  // an apostrophe
    }
    return phones;
}

struct Segment {
    QString label;
    int startFrame = 0;
    int endFrame = 0;  // inclusive
    double acoustic = 0;  // the recogniser's scaled log units, against the best senone of each frame
};

QVector<QStringList> pronunciations(const SphinxScorer::Dictionary& dictionary, const QString& word)
{
    const auto it = dictionary.constFind(word);
    if (it != dictionary.constEnd())
        return *it;
    const QStringList spelt = spellOut(word);
    return spelt.isEmpty() ? QVector<QStringList>{} : QVector<QStringList>{spelt};
}

} // namespace

struct SphinxScorer::Decoder {
    ps_decoder_t* ps = nullptr;
    cmd_ln_t* config = nullptr;
    ~Decoder()
    {
        if (ps) {
            // The phone-loop search keeps the segmentation of its last utterance until its next
            // one, and ps_free does not release it (every iteration of ours runs to its end, which
            // frees the iterator itself). An empty utterance leaves it none to keep.
            if (ps_set_search(ps, "phones") >= 0 && ps_start_utt(ps) >= 0) {
                ps_end_utt(ps);
                ps_get_hyp(ps, nullptr);
            }
            ps_free(ps);
        }
        if (config)
            cmd_ln_free_r(config);
    }

    // Decodes the samples with the named search; the segments in time order, fillers included.
    QVector<Segment> decode(const char* search, const QVector<qint16>& samples)
    {
        QVector<Segment> out;
        if (ps_set_search(ps, search) < 0 || ps_start_utt(ps) < 0)
            return out;
        ps_process_raw(ps, samples.constData(), size_t(samples.size()), FALSE, TRUE);
        ps_end_utt(ps);
        if (!ps_get_hyp(ps, nullptr))
            return out;
        for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
            Segment s;
            s.label = QString::fromUtf8(ps_seg_word(seg));
            ps_seg_frames(seg, &s.startFrame, &s.endFrame);
            int32 ascr = 0, lscr = 0, lback = 0;
            ps_seg_prob(seg, &ascr, &lscr, &lback);
            s.acoustic = ascr;
            out << s;
        }
        return out;
    }
};

SphinxScorer::SphinxScorer() = default;
SphinxScorer::~SphinxScorer() = default;

bool SphinxScorer::isLoaded() const
{
    return m_decoder != nullptr;
}

bool SphinxScorer::load(const QString& folder, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        m_decoder.reset();
        m_words.clear();
        return false;
    };
    const QDir dir(folder);
    const QString hmm = dir.filePath(QStringLiteral("en-us"));
    const QString dictPath = dir.filePath(QStringLiteral("cmudict-en-us.dict"));
    const QString phoneLm = dir.filePath(QStringLiteral("en-us-phone.lm.bin"));
    for (const QString& need : {hmm + "/mdef", hmm + "/means", hmm + "/variances", hmm + "/sendump",
                                hmm + "/transition_matrices", hmm + "/noisedict", dictPath, phoneLm}) {
        if (!QFileInfo(need).isFile())
            return fail(QStringLiteral("missing %1").arg(QFileInfo(need).fileName()));
    }

    QFile dictFile(dictPath);
    if (!dictFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the dictionary"));
    QHash<QString, QVector<QStringList>> dictionary;
    dictionary.reserve(140000);
    QSet<QString> phoneSet;
    const QByteArray text = dictFile.readAll();
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        QString word = QString::fromUtf8(parts[0]).toLower();
        const int paren = word.indexOf(u'(');
        if (paren > 0)
            word.truncate(paren);
        QStringList phones;
        for (int i = 1; i < parts.size(); ++i) {
            if (parts[i].startsWith('#'))
                break;  // a comment after the pronunciation
            const QString p = QString::fromLatin1(parts[i]);
            phones << p;
            phoneSet.insert(p);
        }
        if (!phones.isEmpty())
            dictionary[word].append(phones);
    }
    if (dictionary.size() < 1000)
        return fail(QStringLiteral("the dictionary is damaged"));

    // The aligner's vocabulary is the phones themselves, one word each, so that every phone of
    // the alignment comes back as a segment of its own.
    const QString phonesDict = dir.filePath(QStringLiteral("phones.dict"));
    {
        QSaveFile out(phonesDict);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the phone list"));
        QStringList sorted(phoneSet.begin(), phoneSet.end());
        sorted.sort();
        for (const QString& p : sorted)
            out.write(QStringLiteral("%1 %2\n").arg(p.toLower(), p).toLatin1());
        if (!out.commit())
            return fail(QStringLiteral("cannot write the phone list"));
    }

    err_set_logfp(nullptr);
    auto decoder = std::make_unique<Decoder>();
    const QByteArray hmmArg = QFile::encodeName(hmm);
    const QByteArray dictArg = QFile::encodeName(phonesDict);
    // Every senone is scored in every frame, so that both searches measure against the same best
    // senone; the alignment is never pruned (a badly read text must still reach its last phone);
    // the free loop runs on context-independent phones (with triphones it is a hundred times
    // slower here) under a light phone bigram.
    decoder->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmmArg.constData(), "-dict", dictArg.constData(),
                                  "-fsgusefiller", "no", "-lw", "2.0", "-bestpath", "no", "-compallsen", "yes",
                                  "-beam", "1e-300", "-pbeam", "1e-300", "-wbeam", "1e-300", "-allphone_ci", "yes",
                                  "-logfn", "/dev/null", nullptr);
    if (!decoder->config)
        return fail(QStringLiteral("the recogniser refused its settings"));
    decoder->ps = ps_init(decoder->config);
    if (!decoder->ps)
        return fail(QStringLiteral("the acoustic model is damaged"));
    if (ps_set_allphone_file(decoder->ps, "phones", QFile::encodeName(phoneLm).constData()) < 0)
        return fail(QStringLiteral("the phone model is damaged"));

    m_words = std::move(dictionary);
    m_decoder = std::move(decoder);
    return true;
}

SpeechScorer::Result SphinxScorer::score(const QVector<qint16>& samples, const QString& refText)
{
    Result result;
    result.durationMs = int(qint64(samples.size()) * 1000 / kSampleRate);
    QVector<bool> voiced;
    for (int i = 0; i + kFrameSamples <= samples.size(); i += kFrameSamples) {
        double energy = 0;
        for (int k = 0; k < kFrameSamples; ++k)
            energy += double(samples[i + k]) * samples[i + k];
        const double rms = std::sqrt(energy / kFrameSamples) / 32768.0;
        voiced << (rms > 0 && 20 * std::log10(rms) > kSilenceDb);
        if (voiced.last())
            result.speechMs += 10;
    }

    struct RefWord {
        QString word;
        QVector<QStringList> prons;
    };
    QVector<RefWord> ref;
    for (const QString& w : englishWordsOf(refText)) {
        RefWord r{w, pronunciations(m_words, w)};
        if (!r.prons.isEmpty())
            ref << r;
    }
    for (const RefWord& r : ref)
        result.words << Word{r.word, 0, 0, 0, {}};
    if (ref.isEmpty() || result.speechMs < kMinSpeechMs || !m_decoder)
        return result;

    std::lock_guard lock(m_decoding);
    ps_decoder_t* ps = m_decoder->ps;

    // The reference as a graph: a state between every two words (where a pause may sit), and a
    // chain of phone states for each pronunciation of a word.
    int states = ref.size() + 1;
    for (const RefWord& r : ref)
        for (const QStringList& p : r.prons)
            states += p.size() - 1;
    const float lw = float(cmd_ln_float32_r(m_decoder->config, "-lw"));
    fsg_model_t* fsg = fsg_model_init("reference", ps_get_logmath(ps), lw, states);
    fsg->start_state = 0;
    fsg->final_state = ref.size();
    int next = ref.size() + 1;
    for (int w = 0; w < ref.size(); ++w) {
        const int alternatives = ref[w].prons.size();
        const int32 logp = logmath_log(ps_get_logmath(ps), 1.0 / alternatives);
        for (const QStringList& pron : ref[w].prons) {
            int from = w;
            for (int k = 0; k < pron.size(); ++k) {
                const int to = k + 1 == pron.size() ? w + 1 : next++;
                const int wid = fsg_model_word_add(fsg, pron[k].toLower().toLatin1().constData());
                fsg_model_trans_add(fsg, from, to, k == 0 ? logp : 0, wid);
                from = to;
            }
        }
    }
    for (int w = 0; w <= ref.size(); ++w)
        fsg_model_add_silence(fsg, kSilence, w, 0.1f);
    ps_set_fsg(ps, "reference", fsg);
    fsg_model_free(fsg);

    const QVector<Segment> aligned = m_decoder->decode("reference", samples);
    const QVector<Segment> free = m_decoder->decode("phones", samples);

    // Speech the alignment had to call silence is speech the reference does not account for:
    // words read that are not in it, or the reference's words said so differently that they fit
    // nowhere. It lowers the overall score by the share of speech it takes.
    QVector<Segment> phones;
    int phoneFrames = 0, skipped = 0;
    for (const Segment& s : aligned) {
        if (s.label != QLatin1String(kSilence) && !s.label.startsWith(u'<') && !s.label.startsWith(u'[')) {
            phones << s;
            phoneFrames += s.endFrame - s.startFrame + 1;
        } else {
            for (int f = s.startFrame; f <= s.endFrame && f < voiced.size(); ++f)
                skipped += voiced[f];
        }
    }
    if (phones.isEmpty())
        return result;

    // Which pronunciation of each word the alignment took: the one whose phones follow on.
    QVector<int> chosen(ref.size(), -1);
    std::function<bool(int, int)> match = [&](int w, int at) {
        if (w == ref.size())
            return at == phones.size();
        for (int p = 0; p < ref[w].prons.size(); ++p) {
            const QStringList& pron = ref[w].prons[p];
            if (at + pron.size() > phones.size())
                continue;
            bool same = true;
            for (int k = 0; k < pron.size() && same; ++k)
                same = phones[at + k].label == pron[k].toLower();
            if (same && match(w + 1, at + pron.size())) {
                chosen[w] = p;
                return true;
            }
        }
        return false;
    };
    if (!match(0, 0))
        return result;

    // The free loop's score over a phone's frames: each free segment counts for the part of it
    // that overlaps.
    auto freeScore = [&](int sf, int ef) {
        double sum = 0;
        for (const Segment& s : free) {
            const int lo = std::max(sf, s.startFrame);
            const int hi = std::min(ef, s.endFrame);
            if (hi >= lo)
                sum += s.acoustic * double(hi - lo + 1) / double(s.endFrame - s.startFrame + 1);
        }
        return sum;
    };

    int at = 0;
    double total = 0;
    for (int w = 0; w < ref.size(); ++w) {
        Word& word = result.words[w];
        const QStringList& pron = ref[w].prons[chosen[w]];
        double sum = 0;
        for (int k = 0; k < pron.size(); ++k, ++at) {
            const Segment& s = phones[at];
            const int frames = s.endFrame - s.startFrame + 1;
            const double gop = (s.acoustic - freeScore(s.startFrame, s.endFrame)) / frames;
            const double scaled = 100.0 * (gop - kGopZero) / (kGopFull - kGopZero);
            Phone phone{pron[k], s.startFrame * 10, (s.endFrame + 1) * 10, int(std::lround(std::clamp(scaled, 0.0, 100.0)))};
            sum += phone.score;
            word.phones << phone;
        }
        word.startMs = word.phones.first().startMs;
        word.endMs = word.phones.last().endMs;
        word.score = int(std::lround(sum / pron.size()));
        total += word.score;
    }
    const double covered = double(phoneFrames) / double(phoneFrames + skipped);
    result.overall = int(std::lround(total / ref.size() * std::sqrt(covered)));
    return result;
}

} // namespace platform

platform::SpeechModule::Recogniser* zarvoCreateRecogniser() { return new platform::SphinxScorer; }
