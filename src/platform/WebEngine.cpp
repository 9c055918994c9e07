#include "WebEngine.h"

#include "Font.h"
#include "Module.h"
#include "WebSchemes.h"

namespace platform {

WebContent* WebEngine::create(QWidget* parent, WebContent::Handlers handlers)
{
    static const auto entry = reinterpret_cast<Create>(Module::entry(Module::Entry::WebContent));
    return entry ? entry(parent, std::move(handlers), registeredWebSchemes(), ui::Font::systemFamily()) : nullptr;
}

} // namespace platform
