#include "DevQuestionBank.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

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

// One way of asking a topic: `size` questions at most, the i-th made by `make` (a question
// numbered n). `inTurn` asks them in the order of i; otherwise each draw starts anywhere.
struct Form {
    qint64 size = 0;
    std::function<DevQuestion(qint64 i, int n, Dice& dice)> make;
    bool inTurn = false;
    qint64 next = 0;  // where the next draw in turn starts
};

// The i-th of width × height combinations, as (row, column).
std::pair<qint64, qint64> cell(qint64 i, qint64 width) { return {i / width, i % width}; }

QList<Form> timeForms()
{
    constexpr qint64 starts = (15 * 60 - 7 * 60) / 5 + 1, lengths = (95 - 15) / 5 + 1;
    const auto at = [](qint64 i) {
        const auto [s, l] = cell(i, lengths);
        return std::pair{int(7 * 60 + 5 * s), int(15 + 5 * l)};
    };
    return {
        {starts * lengths,
         [at](qint64 i, int n, Dice& dice) {
             const auto [start, length] = at(i);
             return question(n, QStringLiteral("%1 开始，经过 %2 分钟是几时几分？").arg(clock(start)).arg(length), clock(start + length),
                             {clock(start + length + 10), clock(start + length - 10), clock(start + length + 60)}, dice);
         }},
        {starts * lengths,
         [at](qint64 i, int n, Dice& dice) {
             const auto [start, length] = at(i);
             return question(n, QStringLiteral("从 %1 到 %2，经过了多少分钟？").arg(clock(start), clock(start + length)), minutesText(length),
                             {minutesText(length + 10), minutesText(length - 5), minutesText(length + 60)}, dice);
         }},
    };
}

QList<Form> unitsForms(const QJsonObject& topic)
{
    const QJsonArray units = topic.value(QStringLiteral("units")).toArray();
    const QJsonArray estimates = topic.value(QStringLiteral("estimates")).toArray();
    QList<Form> out;
    if (units.size() >= 2) {
        // Two neighbouring units, the larger first, and a count of the larger from 2 to 9.
        constexpr qint64 counts = 8;
        const auto at = [units](qint64 i) {
            const auto [k, c] = cell(i, counts);
            const QJsonArray big = units.at(k).toArray(), small = units.at(k + 1).toArray();
            const qint64 ratio = big.at(1).toInteger() / std::max<qint64>(1, small.at(1).toInteger());
            return std::tuple{big.at(0).toString(), small.at(0).toString(), ratio, c + 2};
        };
        const qint64 size = (units.size() - 1) * counts;
        out.append({size, [at](qint64 i, int n, Dice& dice) {
                        const auto [big, small, ratio, count] = at(i);
                        const QString number = QString::number(count * ratio);
                        return question(n, QStringLiteral("%1%2 =（  ）%3").arg(count).arg(big, small), number,
                                        {QString::number(count * ratio * 10), QString::number(count * ratio / 10),
                                         QString::number(count * ratio + ratio), QString::number(count)},
                                        dice);
                    }});
        out.append({size, [at](qint64 i, int n, Dice& dice) {
                        const auto [big, small, ratio, count] = at(i);
                        return question(n, QStringLiteral("%1%2 =（  ）%3").arg(QString::number(count * ratio), small, big), QString::number(count),
                                        {QString::number(count * 10), QString::number(count + 1), QString::number(count - 1)}, dice);
                    }});
    }
    if (!estimates.isEmpty()) {
        QStringList wrong;
        for (const QJsonValue u : topic.value(QStringLiteral("choices")).toArray())
            wrong.append(u.toString());
        out.append({estimates.size(), [estimates, wrong](qint64 i, int n, Dice& dice) {
                        const QJsonArray e = estimates.at(i).toArray();
                        return question(n, e.at(0).toString() + QStringLiteral("（  ），括号里填哪个单位？"), e.at(1).toString(), wrong, dice);
                    }});
    }
    return out;
}

QList<Form> sumForms(const QJsonObject& topic)
{
    const int low = topic.value(QStringLiteral("min")).toInt(10), high = std::max(low + 1, topic.value(QStringLiteral("max")).toInt(99));
    const int step = std::max(1, topic.value(QStringLiteral("step")).toInt(1));
    const qint64 values = (high - low) / step + 1;
    const auto form = [=](bool minus) {
        return Form{values * values, [=](qint64 i, int n, Dice& dice) {
                        const auto [x, y] = cell(i, values);
                        int a = int(low + x * step), b = int(low + y * step);
                        if (minus && a < b)
                            std::swap(a, b);
                        if (minus && a == b)
                            a += step;
                        const int result = minus ? a - b : a + b;
                        return question(n, QStringLiteral("%1 %2 %3 = ?").arg(a).arg(QChar(minus ? u'-' : u'+')).arg(b), QString::number(result),
                                        {QString::number(result + 10 * step), QString::number(result - step), QString::number(result + step)}, dice);
                    }};
    };
    const QString op = topic.value(QStringLiteral("op")).toString(QStringLiteral("+"));
    if (op == u"-")
        return {form(true)};
    if (op == u"±")
        return {form(false), form(true)};
    return {form(false)};
}

// Each pair one way and then the other: the first round alternates the ways along the bank's own
// order of the pairs, the second asks each pair the way the first did not.
QList<Form> pairsForms(const QJsonObject& topic, Dice& dice)
{
    const QJsonArray pairs = topic.value(QStringLiteral("pairs")).toArray();
    QList<int> order;
    for (int i = 0; i < pairs.size(); ++i)
        order.insert(order.isEmpty() ? 0 : dice.next() % (order.size() + 1), i);
    const QString ask = topic.value(QStringLiteral("ask")).toString(QStringLiteral("%1"));
    const QString askBack = topic.value(QStringLiteral("askBack")).toString(QStringLiteral("%1"));
    const qint64 count = pairs.size();
    Form form{2 * count, [=](qint64 i, int n, Dice& d) {
                  const auto [round, place] = cell(i, count);
                  const bool back = (place + round) % 2 == 1;
                  const int from = back ? 1 : 0, to = back ? 0 : 1;
                  const int k = order.at(int(place));
                  const QJsonArray pair = pairs.at(k).toArray();
                  QStringList wrong;
                  for (int j = 0; j < pairs.size() && wrong.size() < 6; ++j)
                      wrong.append(pairs.at((k + 1 + d.next() % (pairs.size() - 1)) % pairs.size()).toArray().at(to).toString());
                  wrong.removeAll(pair.at(to).toString());
                  return question(n, (back ? askBack : ask).arg(pair.at(from).toString()), pair.at(to).toString(), wrong, d);
              }};
    form.inTurn = true;
    return {form};
}

// The ways a topic is asked; an unknown or empty topic, or one too small to ask, asks sums.
QList<Form> formsOf(const QJsonObject& topic, Dice& dice)
{
    const QString kind = topic.value(QStringLiteral("kind")).toString();
    if (kind == u"time")
        return timeForms();
    if (kind == u"units") {
        QList<Form> forms = unitsForms(topic);
        if (!forms.isEmpty())
            return forms;
    }
    if (kind == u"pairs" && topic.value(QStringLiteral("pairs")).toArray().size() >= 2)
        return pairsForms(topic, dice);
    return sumForms(kind == u"sum" ? topic : QJsonObject());
}

// A question numbered n of the form that nothing has asked yet, found from where the draw starts
// onwards; none when the form has nothing new left.
std::optional<DevQuestion> draw(Form& form, int n, Dice& dice, const QSet<QString>& asked)
{
    if (form.size <= 0)
        return std::nullopt;
    qint64 start = form.next;
    if (!form.inTurn) {
        const qint64 high = dice.next();
        start = (high * 9973 + dice.next()) % form.size;
    }
    for (qint64 k = 0; k < form.size; ++k) {
        const qint64 i = (start + k) % form.size;
        DevQuestion q = form.make(i, n, dice);
        if (!asked.contains(q.text)) {
            form.next = i + 1;
            return q;
        }
    }
    form.size = 0;  // asked through: not tried again
    return std::nullopt;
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
    QList<Form> forms = formsOf(topic, dice);
    // The ways take turns; a way with nothing new left hands its turn on, and the bank ends
    // when none has anything new: no challenge asks a question twice.
    QSet<QString> asked;
    QList<DevQuestion> out;
    for (int n = 0; n < count; ++n) {
        std::optional<DevQuestion> q;
        for (int k = 0; k < forms.size() && !q; ++k)
            q = draw(forms[(n + k) % forms.size()], n, dice, asked);
        if (!q)
            break;
        asked.insert(q->text);
        out.append(*q);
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
