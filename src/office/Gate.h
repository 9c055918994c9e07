// The converter's own wall around the files of the machine, inside its process: once the suite is
// up, every file this process opens by name passes through here (Gate.cpp), and only the files a
// conversion needs are let through. A document's link, whatever its kind and wherever it points,
// ends in such an open, and is refused.
#pragma once
#include <string>

namespace gate {

// Shuts the gate for good (it is open while the suite starts, which reads what it likes of its
// install): from now on only these are let through, besides a document's own folder (below).
//   temporary  the suite's temporary folder (read and written)
//   profile    the suite's profile folder: its files are made anew, its UI's customisations and
//              caches read, and the fonts a document carries (documentFonts), nothing else of it
//   suite      the suite's install folder (the folder of its program folder): the definitions it
//              reads for a document (its UI, layouts, shapes, palettes, styles, translations,
//              configuration, bundled fonts), nothing else of it (no picture, no template, no
//              gallery)
// besides the machine's fonts and their configuration and caches, /dev/null and /dev/urandom.
// Paths are compared as the kernel resolves them (symbolic links and ".." followed); a folder
// that is not there grants nothing. ZARVO_OFFICE_GATE_LOG in the environment has each refusal
// told on standard error, with the library that asked.
void shut(const char* temporary, const char* profile, const char* suite);

// The folder of the profile where the suite unpacks the fonts a document carries, to draw it
// with them; read and written. Whoever converts empties it before and after each document, so
// that the suite draws a document with nothing of another's.
std::string documentFonts(const char* profile);

// The folder of the document under way (its copy and its PDF), read and written; null when none.
void setDocumentFolder(const char* folder);

} // namespace gate
