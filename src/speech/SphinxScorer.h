#pragma once
#include "SpeechModule.h"

#include <QHash>
#include <memory>
#include <mutex>

namespace platform {

// The speech module's recogniser on pocketsphinx: how SpeechScorer scores (see there).
class SphinxScorer : public SpeechModule::Recogniser {
public:
    using Result = SpeechScorer::Result;
    using Word = SpeechScorer::Word;
    using Phone = SpeechScorer::Phone;

    SphinxScorer();
    ~SphinxScorer() override;
    SphinxScorer(const SphinxScorer&) = delete;
    SphinxScorer& operator=(const SphinxScorer&) = delete;

    bool load(const QString& folder, QString* error) override;
    bool isLoaded() const override;
    Result score(const QVector<qint16>& samples, const QString& refText) override;

    // The pronouncing dictionary: each word's pronunciations, as lists of phones.
    using Dictionary = QHash<QString, QVector<QStringList>>;

private:
    struct Decoder;
    // One decoding at a time: the recogniser keeps its searches in itself.
    std::mutex m_decoding;
    Dictionary m_words;
    std::unique_ptr<Decoder> m_decoder;
};

} // namespace platform

// The module's entry point (SpeechModule::kCreateRecogniser).
extern "C" Q_DECL_EXPORT platform::SpeechModule::Recogniser* zarvoCreateRecogniser();
