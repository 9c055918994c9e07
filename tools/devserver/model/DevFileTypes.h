#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace dev {

// The kind of file a record names, as the app reads a file's `fileType`: "2" a presentation,
// "3" a Word document, "4" a video, "5" a sound, "6" a picture, "1" any other file (a PDF, a
// sheet, a text). The school goes by the file's extension, whatever type it was handed: the app
// chooses a file's tile, and what opens it, by this code.
QString fileTypeOfExtension(const QString& extension);

// The record with the type of its extension: its `fileExtension`, else the suffix of its
// `fileName`. A record without an extension keeps the type it has.
QJsonObject typedFile(QJsonObject file);
QJsonArray typedFiles(const QJsonArray& files);
// Each item's `files` typed the same way.
QJsonArray itemsWithTypedFiles(const QJsonArray& items);

} // namespace dev
