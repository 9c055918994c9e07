/*
 * Resolves the speech module's two entry points on first use and calls through them; each
 * function-local static is initialised once, even under concurrent first calls, and later calls
 * reuse the pointer.
 */
#include "SpeechModule.h"

#include "Module.h"

namespace platform {

SpeechModule::Recogniser* SpeechModule::createRecogniser()
{
    static const auto entry = reinterpret_cast<CreateRecogniser>(Module::required(Module::Entry::SpeechRecogniser));
    return entry();
}

bool SpeechModule::unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written)
{
    static const auto entry = reinterpret_cast<Unpack>(Module::required(Module::Entry::SpeechUnpack));
    return entry(archivePath, folder, error, written);
}

} // namespace platform
