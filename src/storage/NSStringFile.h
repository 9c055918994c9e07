#pragma once
#include <QString>

// Folder helpers on text. The receiver of createSubFolder is its first argument.
class NSStringFile {
public:
    // The app's documents folder.
    static QString documentFolder();
    // The app's caches folder (beside the documents folder), created on first use.
    static QString cachesFolder();
    // folder + "/" + name, created with its parents when no folder is there.
    static QString createSubFolder(const QString& folder, const QString& name);
};
