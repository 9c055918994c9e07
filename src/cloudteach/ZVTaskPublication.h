#pragma once
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QString>

// A task publication whose answer was lost is settled by the teacher's own list of published
// tasks (cloudteach/GetMyTasks): the school stamps a task with its publication time, and the
// list comes newest first, so only its head needs reading.
class ZVTaskPublication {
public:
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
};
