#pragma once
#include "ZVBaseHTTPParam.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace ui {
class View;
}

// The score-improvement pages of the platform's web site: their addresses, and the "ios://"
// links by which they talk back to the app.
class ZVImprovePage {
public:
    // What a page asked for with an "ios…" address. None: an ordinary address, to be loaded.
    struct Link {
        enum class Kind { None, Topic, Video, Other };
        Kind kind = Kind::None;
        QString rest;   // after the first "?", as the address came (still escaped)
        QString head;   // the rest up to its first "&" (all of it when there is none)
        QString tail;   // after that "&", percent-unescaped; empty when there is none
    };
    static Link parse(const QUrl& url);

    // Whether a page at this address may talk back: only the configured web site's own pages.
    static bool isTrustedPage(const QUrl& pageUrl);

    // The challenge page ("magic"), the finished-challenge page ("magicInfo") and the answer
    // check; every value is escaped on its own, so none can add or change a key.
    static QUrl challengeURL(const QString& workId, const QString& bankId, const QString& status);
    static QUrl finishedURL(const QString& bankId, const QString& orderNum, const QString& status);
    static QUrl checkURL(const QString& workId, const QString& bankId, const QString& orderNum);

    // The signed-in user's own id, whose pages these are.
    static QString userId();
    // The envelope of the challenge requests, which name the user and token themselves.
    static ZVBaseHTTPParam signedParam(QJsonObject keys);
    // A missing text goes to the server as an empty one.
    static QString present(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }
    // Hides every busy message of the view.
    static void hideEveryHUD(ui::View* view);
    // Now, in milliseconds since 1970, as decimal text.
    static QString nowText();
};
