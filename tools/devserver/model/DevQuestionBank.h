#pragma once
// The questions of a score-booster question bank: made from the bank's id and the topic of its
// lesson, the same every time, so the exercise page, its review and the challenge records all
// count the same questions, and a lesson on time asks about time, one on lengths about lengths.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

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
    // `topic` is the seed's topic of the bank's lesson: its "kind" says how questions are made
    //  - "time": durations and times of day;
    //  - "units": conversions between the "units" ([name, size in the smallest unit]) and which
    //    unit fits each of the "estimates" ([text, unit]);
    //  - "sum": sums or differences ("op" "+", "-" or "±") of numbers from "min" to "max" in
    //    steps of "step";
    //  - "pairs": the "pairs" ([a, b]) each asked one way and, once every pair has been asked,
    //    the other, with the templates "ask" (%1 is a, the answer b) and "askBack" (%1 is b, the
    //    answer a).
    // An unknown or empty topic asks two-digit sums.
    // No question is asked twice: a bank holds `count` questions, or as many different ones as
    // its topic can make when that is fewer (a lesson of eight word pairs asks sixteen).
    static QList<DevQuestion> questions(const QString& bankId, const QJsonObject& topic, int count);
    // The badge (4 to 10) and its words that a challenge earns by its share of right answers.
    static std::pair<int, QString> grade(int right, int total);
};

} // namespace dev
