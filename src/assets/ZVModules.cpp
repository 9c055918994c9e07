#include "ZVModules.h"

#include "DocumentConverter.h"
#include "Module.h"

void ZVModules::install()
{
    using platform::Module;
    Module::install(Module::Entry::MediaBackend, "libzarvo_media.so", "zarvoMediaBackend");
    Module::install(Module::Entry::SpeechRecogniser, "libzarvo_speech.so", "zarvoCreateRecogniser");
    Module::install(Module::Entry::SpeechUnpack, "libzarvo_speech.so", "zarvoUnpackZip");
    Module::install(Module::Entry::WebContent, "libzarvo_web.so", "zarvoCreateWebContent");
    Module::install(Module::Entry::PdfContent, "libzarvo_pdf.so", "zarvoOpenPdf");
    // Not a library: the program the office suite runs in, started beside the app.
    platform::DocumentConverter::installProgram(QStringLiteral("zarvo-office"));
}
