/*
 * Forwards loading, scoring and the loaded state to a recogniser made by the speech module, owned
 * through Decoder; word splitting goes to englishWordsOf.
 */
#include "SpeechScorer.h"

#include "EnglishWords.h"
#include "SpeechModule.h"

namespace platform {

// The recogniser itself is the speech module's; making a scorer loads it.
struct SpeechScorer::Decoder {
    // Created when the Decoder is, so constructing a SpeechScorer loads the module if it is not
    // yet loaded.
    std::unique_ptr<SpeechModule::Recogniser> recogniser{SpeechModule::createRecogniser()};
};

SpeechScorer::SpeechScorer() : m_decoder(std::make_unique<Decoder>()) {}
SpeechScorer::~SpeechScorer() = default;

bool SpeechScorer::isLoaded() const { return m_decoder->recogniser->isLoaded(); }

bool SpeechScorer::load(const QString& folder, QString* error) { return m_decoder->recogniser->load(folder, error); }

QStringList SpeechScorer::englishWords(const QString& text) { return englishWordsOf(text); }

SpeechScorer::Result SpeechScorer::score(const QVector<qint16>& samples, const QString& refText)
{
    // The result is whatever the module's recogniser returns.
    return m_decoder->recogniser->score(samples, refText);
}

} // namespace platform
