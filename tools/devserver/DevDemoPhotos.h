#pragma once
#include <QString>

namespace dev {

// The demo photo folder the build makes beside the demo media (tools/demomedia), which
// scripts/run hands the app as ZARVO_PHOTOS. Defined in the generated DevDataDir.cpp.
QString defaultPhotoDir();

} // namespace dev
