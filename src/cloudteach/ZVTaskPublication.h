#pragma once
#include "ZVLostChanges.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

// A task publication whose answer was lost is settled by the teacher's own list of published
// tasks (cloudteach/GetMyTasks): the school stamps a task with its publication time, and the
// list comes newest first, so only its head needs reading.
//
// A lost publication belongs to what the teacher publishes, not to one opening of the composer:
// it is kept under the teacher's draft for the lesson, the kind of task and the classes, so that
// a teacher told to try again finds it from any composer (the same one, one opened again from the
// lesson picker or from 云教学), and a task the school holds for them is not published twice.
class ZVTaskPublication {
public:
    // Posted when a publication's answer was lost and the school could not be asked: the lists of
    // tasks in view read the school again once it can be (what it holds may be the task).
    static constexpr const char* kLostUnsettled = "ZVTaskPublicationLostUnsettled";

    // The draft of the signed-in teacher's publication of `taskType` for the lesson to `classes`
    // (records with a classId, or ids; their order does not matter).
    static QString draftOf(const QString& unitId, const QString& taskType, const QJsonArray& classes);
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
    // draft and lost send.
    static QList<std::pair<QString, ZVLostChanges::Lost>> lostOfTeacher();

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
    // What the teacher is told when a publication changed since a lost one that the school holds
    // was not sent: the earlier task was kept, with its deadline, and this one was not sent.
    static QString keptText(const QJsonObject& task);
};
