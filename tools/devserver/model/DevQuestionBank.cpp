#include "DevQuestionBank.h"

#include <QJsonArray>

#include <algorithm>

namespace dev {

QJsonObject DevQuestion::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("text"), text}, {QStringLiteral("options"), QJsonArray::fromStringList(options)},
            {QStringLiteral("answer"), answer}};
}

QList<DevQuestion> DevQuestionBank::questions(const QString& bankId, int count)
{
    int seed = 7;
    for (const QChar c : bankId)
        seed = (seed * 31 + c.unicode()) % 9973;
    const auto next = [&seed] {
        seed = (seed * 131 + 17) % 9973;
        return seed;
    };
    QList<DevQuestion> out;
    for (int n = 0; n < count; ++n) {
        const int a = 10 + next() % 80, b = 10 + next() % 80, sum = a + b;
        QList<int> options{sum, sum + 10, sum - 1, sum + 1};
        // The right option stands at a place of its own in each question.
        std::rotate(options.begin(), options.begin() + next() % 4, options.end());
        DevQuestion q;
        q.id = QStringLiteral("q%1").arg(n + 1);
        q.text = QStringLiteral("%1 + %2 = ?").arg(a).arg(b);
        for (const int o : options)
            q.options.append(QString::number(o));
        q.answer = QString::number(sum);
        out.append(q);
    }
    return out;
}

} // namespace dev
