#pragma once
#include "ZVLostChanges.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

class ZVWork;

// A task publication whose answer was lost is settled by the teacher's own list of published
// tasks (cloudteach/GetMyTasks): the school stamps a task with its publication time, and the
// list comes newest first, so only its head needs reading.
//
// A lost publication belongs to what the teacher publishes, not to one opening of the composer
// nor to one choice of classes: it is kept under the teacher's draft for the lesson and the kind
// of task, so that a teacher told to try again finds it from any composer (the same one, one
// opened again from the lesson picker or from 云教学, after a restart), with the classes ticked
// or not, and a task the school holds for a class is not published to it twice.
class ZVTaskPublication {
public:
    // Posted when a publication's answer was lost and the school could not be asked: the lists of
    // tasks in view read the school again once it can be (what it holds may be the task).
    static constexpr const char* kLostUnsettled = "ZVTaskPublicationLostUnsettled";

    // The draft of the signed-in teacher's publication of `taskType` for the lesson.
    static QString draftOf(const QString& unitId, const QString& taskType);
    // The lost send of the draft is kept (ZVLostChanges::settleLost, asked through ask()):
    // `made` gets the task when the school holds it, otherwise `unsettled` runs and
    // kLostUnsettled is posted.
    static void settleLost(const QString& draft, const QJsonObject& keys, std::function<void(const QJsonObject& task)> made,
                           std::function<void()> unsettled);
    // Publications sent whose answer has not come yet, by draft. A composer opened anew for the same
    // task while one is on its way waits for that answer: the school would make both, and nothing
    // it holds yet tells the second from the first.
    static bool onItsWay(const QString& draft);
    static void setOnItsWay(const QString& draft, bool onItsWay);
    // What the teacher is told then.
    static QString onItsWayText();

    // The signed-in teacher's publications whose answer was lost and that are still kept, as
    // draft and lost send (none still on its way).
    static QList<std::pair<QString, ZVLostChanges::Lost>> lostOfTeacher();
    // A read of the teacher's list (newest first) that shows a task a lost publication made is
    // told once on the window, as published with its deadline: the teacher may have been left
    // with "trying again is safe". The lost send stays kept for the next publication to ask about.
    static void tellListed(const QList<std::shared_ptr<ZVWork>>& works);

    // The task the school holds for the draft, which a lost send made, set beside the publication
    // the teacher makes now: the classes it went to, and whether the rest of the two is the same.
    struct Earlier {
        QJsonObject task;     // the school's card of it
        QStringList classes;  // ids of the classes it went to
        QJsonObject keys;     // what the lost send was, but its classes
    };
    static Earlier earlier(const QJsonObject& lostKeys, const QJsonObject& task);
    // Whether a publication of `keys` is, its classes aside, the one the school holds.
    static bool sameTask(const Earlier& earlier, const QJsonObject& keys);
    // The ids of classes (records with a classId, or ids), sorted.
    static QStringList classIdsOf(const QJsonArray& classes);

    // What a lost publication is known by in that list, out of the record sent and the name of
    // its lesson (the list gives names, not ids): the type, the lesson, the text, the words, the
    // classes, how many lesson items, and whether a voice note went. A composer opened without
    // the lesson's name matches a task of any lesson.
    static QJsonObject keysOf(const QJsonObject& sent, const QString& lessonName);
    // Whether the teacher's list holds the task `lost` would have made; Held::Yes gives its card.
    static void ask(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told);
    // What the teacher is told of a task the school holds: published, with its deadline as the
    // cards show it (courseware and blackboard tasks are given none on the composer).
    static QString publishedText(const QJsonObject& task);
    // What the teacher is told of a task the school holds whose composer has gone meanwhile (or
    // another composer is on the screen): that the earlier publication went out, with its deadline.
    static QString publishedEarlierText(const QJsonObject& task);
    // What the teacher is told when a publication changed since a lost one that the school holds
    // was not sent: the earlier task was kept, with its deadline, and this one was not sent.
    static QString keptText(const QJsonObject& task);
    // The same when the classes ticked are not those the school holds the task for: the school's
    // classes are named, and `rest`, the names of the classes ticked that do not have it when the
    // rest of the publication is the same, are those a next 发布 goes to. With the rest the same
    // and no class left to go to, the publication is one the school holds.
    static QString heldForClassesText(const Earlier& earlier, bool same, const QStringList& rest);
};
