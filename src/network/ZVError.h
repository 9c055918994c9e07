#pragma once
#include <QString>

// A transport failure: no network, a time-out, an HTTP status outside 200–299, a content type
// the client does not accept, or a body that is not JSON. Never logged.
struct ZVError {
    enum Kind { Network, HTTPStatus, ContentType, BadJSON, File };
    Kind kind = Network;
    int code = 0;         // the HTTP status for HTTPStatus, else the transport's own code
    QString description;  // for developers; screens show their own Chinese text

    // What a screen says when a change it sent got no answer: the school may have made it or
    // not, and the user's next try asks the school first (or goes as the same request, which the
    // school never applies twice). That holds across a restart only while what the app knows of
    // such changes is on disk; when the phone's storage cannot be written, the user is told that
    // a try is safe only before the app is closed (unkeptChangeText).
    static QString unansweredChangeText();
    static QString unkeptChangeText();
    // What a screen says when a check that changes nothing at the school (a code's check), or a
    // change that is the same however often it is made (a notification marked read), got no
    // answer: trying again is safe whatever the phone's storage keeps.
    static QString unansweredCheckText();
    // A screen's own words for a change whose answer was lost ("网络异常，未能确认提醒是否已发出"),
    // followed, while the app's storage cannot keep what it knows of such changes, by what
    // unkeptChangeText says of a restart.
    static QString unansweredChangeText(const QString& own);
};
