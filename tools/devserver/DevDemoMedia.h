#pragma once
#include <QString>

// Where the build puts the media it makes from the seed (tools/demomedia). Defined in the
// generated DevDataDir.cpp, the one file that knows the build folder.
namespace dev {

// The sounds, videos, pictures and pages the seed points at, served after data/static.
QString defaultMediaDir();
// The demo photo folder, which scripts/run hands the app as ZARVO_PHOTOS.
QString defaultPhotoDir();

} // namespace dev
