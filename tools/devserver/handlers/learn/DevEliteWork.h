#pragma once
// The tasks of an elite class as those who follow the class read them: the class timeline's
// cards open the class's completion detail and its items tab. The detail counts the class's
// pupils (its own school's and the followers) and who of them has finished the task.
#include "DevHandlerSupport.h"

#include <optional>

namespace dev::elite {

// A task of an elite class, and the class as the seed writes it.
struct FollowedTask {
    QJsonObject elite;
    QJsonObject task;
};

// The task when the user is a student who follows its class, or a parent of one; else none.
std::optional<FollowedTask> followedTask(const DevState& s, const QString& userId, const QString& taskId);

// An elite task is open for a week after it was published.
qint64 deadlineOf(const QJsonObject& task);

// How many pupils the class has and how many of them have finished the task: every answer
// that counts them counts as the completion detail does.
struct Finishers {
    qsizetype done = 0;
    qsizetype total = 0;
};
Finishers finishers(const DevState& s, const QString& eliteId, const QString& taskId);

// The answers of the completion detail's two requests about the task.
QJsonObject finishStatus(const DevState& s, const DevRequest& r, const FollowedTask& t);
QJsonObject workItems(const DevState& s, const DevRequest& r, const FollowedTask& t);

} // namespace dev::elite
