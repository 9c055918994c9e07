#pragma once
#include <QString>

namespace platform {

// The app's own data folder, in place of the phone's per-app sandbox. It holds the documents
// folder, the settings file, the database and the secrets file.
class Sandbox {
public:
    // ZARVO_HOME when set, else the user's application-data folder (where there is none,
    // "." and the application's name in lower case in the home folder). Created on first use.
    static QString home();
    static QString documentsPath();
    // Tests point a fresh process at a fresh folder before anything reads it.
    static void setHome(const QString& path);
};

} // namespace platform
