#pragma once
#include "ZVEnglishLearnWord.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// The spoken-English words of each category that the signed-in user has loaded, with the best
// scores, kept on the phone. Every operation works on the words of the user signed in at the
// moment of the call. Main thread only.
class ZVEnglishWordDBTool {
public:
    // Stores the records as words of the category; true when the save succeeded.
    static bool addWithArray(const QList<std::shared_ptr<ZVEnglishLearnWord>>& array, const QString& superId);
    // Whether any word of the category is stored.
    static bool exitSuperId(const QString& superId);
    // The category's words in eOrder order, as word records.
    static QList<std::shared_ptr<ZVEnglishLearnWord>> queryWithSuperId(const QString& superId);
    // Sets the stored score of one word (text or number); an unknown word changes nothing.
    static bool updateScore(const QVariant& score, const QString& withID, const QString& superId);
    // Deletes the category's words; the deletion finishes later on the main thread.
    static bool deleteWithSuperId(const QString& superId);
    // Deletes the stored words of every user; the deletion finishes later on the main thread.
    static bool deleteAllData();
};
