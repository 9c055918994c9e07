/*
 * Hands out web content from the test factory when one is set, else from the module's entry point.
 */
#include "WebEngine.h"

#include "Font.h"
#include "Module.h"
#include "WebSchemes.h"

namespace platform {

namespace {
WebEngine::Factory& testFactory()
{
    static WebEngine::Factory factory;
    return factory;
}
} // namespace

WebContent* WebEngine::create(QWidget* parent, WebContent::Handlers handlers)
{
    if (testFactory())
        return testFactory()(parent, std::move(handlers));
    // A static, resolved on the first call only; a null entry stays null afterwards.
    static const auto entry = reinterpret_cast<Create>(Module::entry(Module::Entry::WebContent));
    return entry ? entry(parent, std::move(handlers), registeredWebSchemes(), ui::Font::systemFamily()) : nullptr;
}

void WebEngine::setFactoryForTesting(Factory factory) { testFactory() = std::move(factory); }

} // namespace platform
