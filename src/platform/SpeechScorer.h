#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <mutex>

namespace platform {

// Scores how well a recording says a reference text, on the recogniser of the speech engine's
// resources (an acoustic model, a pronouncing dictionary and a phone bigram model).
//
// The reference text is force-aligned phone by phone against the recording, and every phone's
// acoustic score is compared with what a free phone loop finds over the same frames: a phone
// that was said fits nearly as well as the best phone there, a phone that was not fits far worse
// (the goodness of pronunciation). Those per-frame differences become 0–100 per phone; a word's
// score is the mean of its phones and the overall score the mean of the words. A recording
// without speech scores 0. One scorer decodes one recording at a time (the calls are serialised).
class SpeechScorer {
public:
    struct Phone {
        QString phone;
        int startMs = 0;
        int endMs = 0;
        int score = 0;
    };
    struct Word {
        QString word;
        int startMs = 0;
        int endMs = 0;
        int score = 0;
        QVector<Phone> phones;
    };
    struct Result {
        int overall = 0;     // 0–100
        int durationMs = 0;  // length of the recording
        int speechMs = 0;    // how much of it was above the silence level
        QVector<Word> words;
    };

    SpeechScorer();
    ~SpeechScorer();
    SpeechScorer(const SpeechScorer&) = delete;
    SpeechScorer& operator=(const SpeechScorer&) = delete;

    // Loads the resources from a folder holding "en-us/" (the acoustic model),
    // "cmudict-en-us.dict" and "en-us-phone.lm.bin". False, with a reason, when one is missing
    // or unreadable.
    bool load(const QString& folder, QString* error = nullptr);
    bool isLoaded() const;

    // samples: 16 kHz mono. Safe to call from any thread.
    Result score(const QVector<qint16>& samples, const QString& refText);

    // The English words of a text as the scorer reads them: runs of Latin letters and digits,
    // with apostrophes inside a word ("don't"), in lower case.
    static QStringList englishWords(const QString& text);

private:
    QVector<QStringList> pronunciations(const QString& word) const;

    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
    QHash<QString, QVector<QStringList>> m_dictionary;
    std::mutex m_mutex;
};

} // namespace platform
