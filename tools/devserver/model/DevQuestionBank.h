#pragma once
// The questions of a score-booster question bank: sums made from the bank's id, the same every
// time, so the exercise page, its review and the challenge records all count the same questions.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace dev {

struct DevQuestion {
    QString id;  // "q1", "q2", ...: the key of the question in a challenge's answers
    QString text;
    QStringList options;
    QString answer;
    QJsonObject toJson() const;
};

class DevQuestionBank {
public:
    // A bank the seed does not size holds this many questions.
    static constexpr int kDefaultSize = 5;
    static QList<DevQuestion> questions(const QString& bankId, int count);
};

} // namespace dev
