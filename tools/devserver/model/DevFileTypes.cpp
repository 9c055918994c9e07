/*
 * Works out the app's type code for a file from its extension and writes that code into file
 * records. The records can come one at a time, as arrays, or inside each item's `files` array.
 * typedFile finds the extension and fileTypeOfExtension picks the code. The two list helpers
 * rebuild their arrays around typedFile and pass entries that are not objects through untouched.
 */
#include "DevFileTypes.h"
#include "DevDatabase.h"

#include <QFileInfo>

namespace dev {

QString fileTypeOfExtension(const QString& extension)
{
    // Case and surrounding spaces are ignored, so " PNG " is a picture. Only a blank extension
    // gives an empty result, and typedFile then leaves any existing `fileType` alone.
    const QString e = extension.trimmed().toLower();
    if (e.isEmpty())
        return {};
    if (e == u"ppt" || e == u"pptx" || e == u"key")
        return QStringLiteral("2");
    if (e == u"doc" || e == u"docx")
        return QStringLiteral("3");
    if (e == u"mp4" || e == u"mov" || e == u"m4v" || e == u"avi" || e == u"3gp")
        return QStringLiteral("4");
    if (e == u"mp3" || e == u"wav" || e == u"amr" || e == u"m4a" || e == u"aac" || e == u"caf")
        return QStringLiteral("5");
    if (e == u"jpg" || e == u"jpeg" || e == u"png" || e == u"gif" || e == u"bmp")
        return QStringLiteral("6");
    return QStringLiteral("1");
}

QJsonObject typedFile(QJsonObject file)
{
    QString extension = jsonField(file, "fileExtension");
    // A blank `fileExtension` falls back to the name's last suffix: "notes.final.docx" gives
    // "docx", so type "3". A name with no dot gives "" and the record keeps its type.
    if (extension.trimmed().isEmpty())
        extension = QFileInfo(jsonField(file, "fileName")).suffix();
    const QString type = fileTypeOfExtension(extension);
    if (!type.isEmpty())
        file.insert(QStringLiteral("fileType"), type);
    return file;
}

QJsonArray typedFiles(const QJsonArray& files)
{
    QJsonArray out;
    for (const QJsonValue& f : files)
        out.append(f.isObject() ? QJsonValue(typedFile(f.toObject())) : f);
    return out;
}

QJsonArray itemsWithTypedFiles(const QJsonArray& items)
{
    QJsonArray out;
    for (const QJsonValue& v : items) {
        // toObject on a non-object yields an empty object, so the isObject tests are what keep a
        // number or string entry in the array as it was.
        QJsonObject item = v.toObject();
        if (v.isObject() && item.contains(QStringLiteral("files")))
            item.insert(QStringLiteral("files"), typedFiles(item.value(QStringLiteral("files")).toArray()));
        out.append(v.isObject() ? QJsonValue(item) : v);
    }
    return out;
}

} // namespace dev
