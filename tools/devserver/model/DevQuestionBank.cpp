#include "DevQuestionBank.h"

#include <QJsonArray>

#include <algorithm>

namespace dev {

namespace {

// The same numbers for the same bank, every time.
class Dice {
public:
    explicit Dice(const QString& bankId)
    {
        for (const QChar c : bankId)
            m_seed = (m_seed * 31 + c.unicode()) % 9973;
    }
    int next()
    {
        m_seed = (m_seed * 131 + 17) % 9973;
        return m_seed;
    }
    // A whole number from `low` to `high` in steps of `step`.
    int between(int low, int high, int step = 1) { return low + next() % ((high - low) / step + 1) * step; }

private:
    int m_seed = 7;
};

// A question with its right answer and up to three wrong ones, the right one at a place of its own.
DevQuestion question(int n, const QString& text, const QString& answer, const QStringList& wrong, Dice& dice)
{
    QStringList options{answer};
    for (const QString& w : wrong)
        if (!w.isEmpty() && !options.contains(w) && options.size() < 4)
            options.append(w);
    std::rotate(options.begin(), options.begin() + dice.next() % options.size(), options.end());
    return {QStringLiteral("q%1").arg(n + 1), text, options, answer};
}

QString clock(int minutes) { return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0')); }
QString minutesText(int m) { return m > 0 ? QStringLiteral("%1分钟").arg(m) : QString(); }

DevQuestion timeQuestion(int n, Dice& dice)
{
    const int start = dice.between(7 * 60, 15 * 60, 5);
    const int length = dice.between(15, 95, 5);
    if (n % 2 == 0)
        return question(n, QStringLiteral("%1 开始，经过 %2 分钟是几时几分？").arg(clock(start)).arg(length), clock(start + length),
                        {clock(start + length + 10), clock(start + length - 10), clock(start + length + 60)}, dice);
    return question(n, QStringLiteral("从 %1 到 %2，经过了多少分钟？").arg(clock(start), clock(start + length)), minutesText(length),
                    {minutesText(length + 10), minutesText(length - 5), minutesText(length + 60)}, dice);
}

DevQuestion unitsQuestion(int n, const QJsonObject& topic, Dice& dice)
{
    const QJsonArray units = topic.value(QStringLiteral("units")).toArray();
    const QJsonArray estimates = topic.value(QStringLiteral("estimates")).toArray();
    const int forms = estimates.isEmpty() ? 2 : 3;
    if (n % forms == 2 || units.size() < 2) {
        const QJsonArray e = estimates.at(dice.next() % estimates.size()).toArray();
        QStringList wrong;
        for (const QJsonValue u : topic.value(QStringLiteral("choices")).toArray())
            wrong.append(u.toString());
        return question(n, e.at(0).toString() + QStringLiteral("（  ），括号里填哪个单位？"), e.at(1).toString(), wrong, dice);
    }
    // Two neighbouring units, the larger first.
    const int i = dice.next() % (units.size() - 1);
    const QString big = units.at(i).toArray().at(0).toString(), small = units.at(i + 1).toArray().at(0).toString();
    const qint64 ratio = units.at(i).toArray().at(1).toInteger() / std::max<qint64>(1, units.at(i + 1).toArray().at(1).toInteger());
    const qint64 count = dice.between(2, 9);
    const QString number = QString::number(count * ratio);
    if (n % forms == 0)
        return question(n, QStringLiteral("%1%2 =（  ）%3").arg(count).arg(big, small), number,
                        {QString::number(count * ratio * 10), QString::number(count * ratio / 10), QString::number(count * ratio + ratio),
                         QString::number(count)},
                        dice);
    return question(n, QStringLiteral("%1%2 =（  ）%3").arg(number, small, big), QString::number(count),
                    {QString::number(count * 10), QString::number(count + 1), QString::number(count - 1)}, dice);
}

DevQuestion sumQuestion(int n, const QJsonObject& topic, Dice& dice)
{
    const int low = topic.value(QStringLiteral("min")).toInt(10), high = std::max(low + 1, topic.value(QStringLiteral("max")).toInt(99));
    const int step = std::max(1, topic.value(QStringLiteral("step")).toInt(1));
    const QString op = topic.value(QStringLiteral("op")).toString(QStringLiteral("+"));
    const bool minus = op == u"-" || (op == u"±" && n % 2 == 1);
    int a = dice.between(low, high, step), b = dice.between(low, high, step);
    if (minus && a < b)
        std::swap(a, b);
    if (minus && a == b)
        a += step;
    const int result = minus ? a - b : a + b;
    return question(n, QStringLiteral("%1 %2 %3 = ?").arg(a).arg(QChar(minus ? u'-' : u'+')).arg(b), QString::number(result),
                    {QString::number(result + 10 * step), QString::number(result - step), QString::number(result + step)}, dice);
}

DevQuestion pairsQuestion(int n, const QJsonObject& topic, Dice& dice, const QList<int>& order)
{
    const QJsonArray pairs = topic.value(QStringLiteral("pairs")).toArray();
    const bool back = n % 2 == 1;
    const int from = back ? 1 : 0, to = back ? 0 : 1;
    const QJsonArray pair = pairs.at(order.at(n % order.size())).toArray();
    QStringList wrong;
    for (int k = 0; k < pairs.size() && wrong.size() < 6; ++k)
        wrong.append(pairs.at((order.at(n % order.size()) + 1 + dice.next() % (pairs.size() - 1)) % pairs.size()).toArray().at(to).toString());
    wrong.removeAll(pair.at(to).toString());
    const QString ask = topic.value(back ? QStringLiteral("askBack") : QStringLiteral("ask")).toString(QStringLiteral("%1"));
    return question(n, ask.arg(pair.at(from).toString()), pair.at(to).toString(), wrong, dice);
}

} // namespace

QJsonObject DevQuestion::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("text"), text}, {QStringLiteral("options"), QJsonArray::fromStringList(options)},
            {QStringLiteral("answer"), answer}};
}

QList<DevQuestion> DevQuestionBank::questions(const QString& bankId, const QJsonObject& topic, int count)
{
    Dice dice(bankId);
    const QString kind = topic.value(QStringLiteral("kind")).toString();
    // The pairs in an order of the bank's own, each asked before any is asked again.
    QList<int> order;
    for (int i = 0; i < topic.value(QStringLiteral("pairs")).toArray().size(); ++i)
        order.insert(order.isEmpty() ? 0 : dice.next() % (order.size() + 1), i);
    const bool pairs = kind == u"pairs" && order.size() >= 2;
    const bool units = kind == u"units" && (topic.value(QStringLiteral("units")).toArray().size() >= 2 || !topic.value(QStringLiteral("estimates")).toArray().isEmpty());
    QList<DevQuestion> out;
    for (int n = 0; n < count; ++n) {
        if (kind == u"time")
            out.append(timeQuestion(n, dice));
        else if (units)
            out.append(unitsQuestion(n, topic, dice));
        else if (pairs)
            out.append(pairsQuestion(n, topic, dice, order));
        else
            out.append(sumQuestion(n, kind == u"sum" ? topic : QJsonObject(), dice));
    }
    return out;
}

std::pair<int, QString> DevQuestionBank::grade(int right, int total)
{
    static const char* const names[] = {"未及格", "及格", "三本水平", "二本水平", "一本水平", "重点水平", "名校水平"};
    static const double limits[] = {0.6, 0.7, 0.75, 0.8, 0.9, 1.0};
    const double share = total > 0 ? double(right) / total : 0;
    int i = 0;
    while (i < 6 && share >= limits[i])
        ++i;
    return {4 + i, QString::fromUtf8(names[i])};
}

} // namespace dev
