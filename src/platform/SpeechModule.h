#pragma once
// The speech recogniser (pocketsphinx, which brings LAPACK and BLAS) and the zip reader of its
// resources live in a module of their own (src/speech), loaded when the speech engine is first
// prepared rather than at start. SpeechScorer and ZipArchive reach it through this interface.
#include "SpeechScorer.h"

namespace platform {

class SpeechModule {
public:
    // One recogniser with its resources, as the module makes it: what SpeechScorer does.
    class Recogniser {
    public:
        virtual ~Recogniser() = default;
        virtual bool load(const QString& folder, QString* error) = 0;
        virtual bool isLoaded() const = 0;
        virtual SpeechScorer::Result score(const QVector<qint16>& samples, const QString& refText) = 0;
    };

    // The module's entry points (Module::Entry::SpeechRecogniser and SpeechUnpack, installed by
    // the program).
    using CreateRecogniser = Recogniser* (*)();
    using Unpack = bool (*)(const QString& archivePath, const QString& folder, QString* error, QStringList* written);

    // Load the module on first use; a module that cannot be loaded ends the program with the
    // reason (it is built and installed with the program).
    static Recogniser* createRecogniser();
    static bool unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written);
};

} // namespace platform
