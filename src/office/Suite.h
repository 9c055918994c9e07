// What the converter program asks of the suite's UNO API, from a library of its own
// (libzarvo_office_uno.so beside the program). The program opens it only once LibreOfficeKit has
// loaded the suite: the library needs the suite's own UNO runtime, which the suite finds beside
// itself, and a runtime of the same name loaded first from anywhere else would be the one used.
#pragma once
#include <cstddef>

extern "C" {

// Takes the suite that LibreOfficeKit has started in this process (from its program folder) for
// documents loaded hidden, as its own command line loads them, with its media players taken out:
// no document's video or sound is ever played or fetched. Null when done, otherwise why not.
const char* zarvo_suite_begin(const char* programFolder);

enum ZarvoSuiteOutcome { ZarvoSuiteDone = 0, ZarvoSuiteUnreadable = 1, ZarvoSuiteFailed = 2 };
// Loads the document (a path) and writes it as PDF to the output path: ZarvoSuiteUnreadable when
// the load failed, ZarvoSuiteFailed when the save did, with the suite's reason in `why` (cut to
// its size, always ended).
int zarvo_suite_convert(const char* input, const char* output, char* why, size_t whySize);

} // extern "C"

// Its file's name, in the program's own folder.
#define ZARVO_SUITE_LIBRARY "libzarvo_office_uno.so"
