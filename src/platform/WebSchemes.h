#pragma once
#include <QStringList>

namespace platform {

// Pages talk back to the app by asking to open addresses of their own schemes ("ios://topic?…").
// The web engine hands such a navigation to the page's navigation hook only when the scheme is
// known to it before its context starts; the engine's module registers these before its first
// page. main() (the app's and the tests') calls this before the application object exists, which
// also sets up the GL sharing the engine needs. Calling it again, or after the application
// exists, changes nothing.
void registerWebSchemes(const QStringList& schemes = {QStringLiteral("ios")});
QStringList registeredWebSchemes();

} // namespace platform
