#include "SpeechModule.h"

#include "Module.h"

namespace platform {

namespace {
template <class Entry>
Entry required(const char* name)
{
    void* entry = Module::entry(SpeechModule::kModule, name);
    if (!entry)
        qFatal("the speech module %s cannot be used", SpeechModule::kModule);
    return reinterpret_cast<Entry>(entry);
}
} // namespace

SpeechModule::Recogniser* SpeechModule::createRecogniser()
{
    static const auto entry = required<CreateRecogniser>(kCreateRecogniser);
    return entry();
}

bool SpeechModule::unpack(const QString& archivePath, const QString& folder, QString* error, QStringList* written)
{
    static const auto entry = required<Unpack>(kUnpack);
    return entry(archivePath, folder, error, written);
}

} // namespace platform
