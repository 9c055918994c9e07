// The suite's UNO API inside the converter program: documents loaded hidden and stored as PDF, as
// the suite's own command line does it.
//
// LibreOfficeKit starts the suite, in this process (its configuration, its headless drawing, its
// UNO runtime), but it holds every document it loads in a view of its own and keeps the suite in
// its own mode, in which every change is told to every view and every listener of a document.
// A presentation's PDF export draws each slide through a drawing view of its own, and in that mode
// each one, as it shows its slide and as it ends drawing it, casts every listener of the document
// in turn looking for other views; the listeners grow with the slides, and so the export grew
// faster than the slides. The suite's own command line loads the document hidden, with that mode
// off, and its export grows with the slides. So the documents are loaded here as it loads them,
// through the UNO API of the suite that LibreOfficeKit started, with LibreOfficeKit's mode switched
// off once the suite is up (a hidden load alone, with the mode on, was as slow): nothing else of
// LibreOfficeKit is used after that. No acceptor, no pipe, no other process: the UNO objects are
// this process's own.
#include "Suite.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XSet.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

namespace uno = com::sun::star::uno;
namespace beans = com::sun::star::beans;
namespace frame = com::sun::star::frame;
namespace lang = com::sun::star::lang;
namespace util = com::sun::star::util;
namespace document = com::sun::star::document;
namespace container = com::sun::star::container;

uno::Reference<frame::XDesktop2> g_desktop;

// The suite's process-wide helpers, not part of its published API: found by their names in the
// library that holds them (all of the suite in one, or its helpers' own).
void* suiteSymbol(const std::string& folder, const char* name)
{
    for (const char* library : {"/libmergedlo.so", "/libcomphelper.so"}) {
        if (void* loaded = ::dlopen((folder + library).c_str(), RTLD_LAZY | RTLD_NOLOAD))
            if (void* symbol = ::dlsym(loaded, name))
                return symbol;
    }
    return nullptr;
}

rtl::OUString fromUtf8(const char* text) { return rtl::OUString(text, sal_Int32(std::strlen(text)), RTL_TEXTENCODING_UTF8); }

std::string toUtf8(const rtl::OUString& text) { return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr(); }

rtl::OUString urlOf(const char* path)
{
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(fromUtf8(path), url);
    return url;
}

beans::PropertyValue property(const char* name, const uno::Any& value)
{
    beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// The export filter of the document's kind, as the command line picks it.
rtl::OUString pdfFilterOf(const uno::Reference<lang::XComponent>& document)
{
    const uno::Reference<lang::XServiceInfo> kind(document, uno::UNO_QUERY);
    struct Filter {
        const char* service;
        const char* filter;
    };
    static const Filter filters[] = {
        {"com.sun.star.presentation.PresentationDocument", "impress_pdf_Export"},
        {"com.sun.star.drawing.DrawingDocument", "draw_pdf_Export"},
        {"com.sun.star.sheet.SpreadsheetDocument", "calc_pdf_Export"},
        {"com.sun.star.text.WebDocument", "writer_web_pdf_Export"},
        {"com.sun.star.text.TextDocument", "writer_pdf_Export"},
    };
    for (const Filter& f : filters)
        if (kind.is() && kind->supportsService(rtl::OUString::createFromAscii(f.service)))
            return rtl::OUString::createFromAscii(f.filter);
    return {};
}

void close(const uno::Reference<lang::XComponent>& document)
{
    try {
        const uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            document->dispose();
    } catch (...) {
        // A document that will not close is left to the process's end: the app replaces the
        // converter after a few documents.
    }
}

// Whether the service is one of the suite's media players (its managers: GStreamer's on this
// system, others elsewhere), by the names the suite gives them.
bool isMediaPlayer(const rtl::OUString& service) { return service.indexOf("media.Manager") >= 0; }

// Takes the suite's media players out of its service manager, so that nothing of a document is
// ever played, opened or grabbed a frame of. A slide's video or sound is drawn from its poster, and
// with none the suite grabs a frame of the media: through GStreamer it fetches a linked address
// (rtsp:// too, which the suite's own proxy settings do not reach), starts its plugin scanner,
// writes its registry into the home folder, and with no plugin to read the media waits some 20 s
// a video. With no player the suite draws its placeholder at once. The implementations are found
// by the services they offer without loading them (the service manager wraps each until it is
// first used), so the player's library is never even opened. Null when done, otherwise why not.
const char* removeMediaPlayers(const uno::Reference<uno::XComponentContext>& suite)
{
    const uno::Reference<lang::XMultiComponentFactory> services = suite->getServiceManager();
    const uno::Reference<container::XContentEnumerationAccess> byService(services, uno::UNO_QUERY);
    const uno::Reference<container::XSet> registered(services, uno::UNO_QUERY);
    if (!byService.is() || !registered.is())
        return "the office suite's services cannot be changed";
    for (const rtl::OUString& service : services->getAvailableServiceNames()) {
        if (!isMediaPlayer(service))
            continue;
        const uno::Reference<container::XEnumeration> found = byService->createContentEnumeration(service);
        while (found.is() && found->hasMoreElements()) {
            const uno::Reference<lang::XServiceInfo> implementation(found->nextElement(), uno::UNO_QUERY);
            if (!implementation.is())
                continue;
            try {
                registered->remove(uno::Any(implementation->getImplementationName()));
            } catch (const container::NoSuchElementException&) {
                // Offered under more than one name, and already gone.
            }
        }
    }
    for (const rtl::OUString& service : services->getAvailableServiceNames())
        if (isMediaPlayer(service))
            return "the office suite's media player could not be switched off";
    return nullptr;
}

int answer(int outcome, const std::string& text, char* why, size_t whySize)
{
    if (whySize > 0) {
        const size_t length = std::min(text.size(), whySize - 1);
        std::memcpy(why, text.data(), length);
        why[length] = '\0';
    }
    return outcome;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* zarvo_suite_begin(const char* programFolder)
{
    using Context = uno::Reference<uno::XComponentContext> (*)();
    using SetActive = void (*)(bool);
    const auto context = reinterpret_cast<Context>(suiteSymbol(programFolder, "_ZN10comphelper26getProcessComponentContextEv"));
    const auto setActive = reinterpret_cast<SetActive>(suiteSymbol(programFolder, "_ZN10comphelper14LibreOfficeKit9setActiveEb"));
    if (!context || !setActive)
        return "the office suite's process helpers were not found";
    try {
        const uno::Reference<uno::XComponentContext> suite = context();
        if (!suite.is())
            return "the office suite has no component context";
        if (const char* why = removeMediaPlayers(suite))
            return why;
        g_desktop = frame::Desktop::create(suite);
    } catch (const uno::Exception&) {
        return "the office suite's services could not be set up";
    }
    setActive(false);
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) int zarvo_suite_convert(const char* input, const char* output, char* why,
                                                                          size_t whySize)
{
    // Hidden and read-only, with no window and no question asked (the suite runs headless, where
    // a dialog is cancelled). Macros never run, whatever the document or the profile says, and
    // links to other files are never brought up to date.
    const beans::PropertyValue loading[] = {
        property("Hidden", uno::Any(true)),
        property("ReadOnly", uno::Any(true)),
        property("Silent", uno::Any(true)),
        property("MacroExecutionMode", uno::Any(sal_Int16(document::MacroExecMode::NEVER_EXECUTE))),
        property("UpdateDocMode", uno::Any(sal_Int16(document::UpdateDocMode::NO_UPDATE))),
    };
    uno::Reference<lang::XComponent> document;
    try {
        document = g_desktop->loadComponentFromURL(urlOf(input), "_blank", 0,
                                                   uno::Sequence<beans::PropertyValue>(loading, std::size(loading)));
    } catch (const uno::Exception& e) {
        return answer(ZarvoSuiteUnreadable, toUtf8(e.Message), why, whySize);
    } catch (...) {
        return answer(ZarvoSuiteUnreadable, "the load failed", why, whySize);
    }
    if (!document.is())
        return answer(ZarvoSuiteUnreadable, "no filter read it", why, whySize);
    int outcome = ZarvoSuiteDone;
    std::string reason;
    try {
        const rtl::OUString filter = pdfFilterOf(document);
        const uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY);
        if (filter.isEmpty() || !storable.is()) {
            outcome = ZarvoSuiteFailed;
            reason = "not a kind of document that is made into PDF";
        } else {
            const beans::PropertyValue saving[] = {property("FilterName", uno::Any(filter)), property("Overwrite", uno::Any(true))};
            storable->storeToURL(urlOf(output), uno::Sequence<beans::PropertyValue>(saving, std::size(saving)));
        }
    } catch (const uno::Exception& e) {
        outcome = ZarvoSuiteFailed;
        reason = toUtf8(e.Message);
    } catch (...) {
        outcome = ZarvoSuiteFailed;
        reason = "the save failed";
    }
    close(document);
    return answer(outcome, reason, why, whySize);
}
