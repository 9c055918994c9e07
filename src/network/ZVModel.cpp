#include "ZVModel.h"

#include <QCborMap>
#include <QCborValue>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace zv {

const std::vector<const FieldBase*>& Meta::fields() const
{
    std::call_once(m_flattenOnce, [this] {
        if (m_parent)
            m_all = m_parent->fields();
        for (const auto& owned : m_own) {
            const FieldBase* f = owned.get();
            // A redeclared field replaces the base one of the same name.
            auto it = std::find_if(m_all.begin(), m_all.end(), [f](const FieldBase* g) { return g->name() == f->name(); });
            if (it != m_all.end())
                *it = f;
            else
                m_all.push_back(f);
        }
        // A field's name is its key, and a class has each name once.
        m_byKey.reserve(qsizetype(m_all.size()));
        for (const FieldBase* f : m_all)
            m_byKey.insert(f->key(), f);
    });
    return m_all;
}

const FieldBase* Meta::fieldForKey(const QString& key) const
{
    fields();
    return m_byKey.value(key);
}

namespace {
QString decimalText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

bool Convert<QString>::read(QString& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        out = v.toString();
        return true;
    case QJsonValue::Double:
    {
        // Integers keep their exact digits, beyond what a double could hold.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(notIntegral);
        out = n != notIntegral ? QString::number(n) : decimalText(v.toDouble());
        return true;
    }
    case QJsonValue::Bool:
        out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

bool Convert<bool>::read(bool& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        out = v.toBool();
        return true;
    case QJsonValue::Double:
        out = v.toDouble() != 0;
        return true;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes") {
            out = true;
        } else if (s == u"false" || s == u"no") {
            out = false;
        } else {
            out = s.toDouble() != 0;
        }
        return true;
    }
    default:
        return false;
    }
}

bool Convert<double>::read(double& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        out = v.toDouble();
        return true;
    case QJsonValue::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QJsonValue::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        out = ok ? d : 0;
        return true;
    }
    default:
        return false;
    }
}

namespace {
qint64 saturatedInteger(double d)
{
    // Converting a double outside qint64's range is undefined, and a server may send 1e300.
    // 2^63 is exact as a double; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(d))
        return 0;
    if (d >= limit)
        return std::numeric_limits<qint64>::max();
    if (d < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}
} // namespace

bool readIntegerValue(qint64& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double: {
        // Exact digits where the number is an integer that fits; saturated or truncated otherwise.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(notIntegral);
        out = n != notIntegral ? n : saturatedInteger(v.toDouble());
        return true;
    }
    case QJsonValue::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        qint64 n = s.toLongLong(&ok);
        if (!ok) {
            const double d = s.toDouble(&ok);
            n = ok && std::isfinite(d) ? saturatedInteger(d) : 0;
        }
        out = n;
        return true;
    }
    default:
        return false;
    }
}

bool Convert<QStringList>::read(QStringList& out, const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    QStringList list;
    for (const QJsonValue& element : v.toArray()) {
        QString s;
        if (Convert<QString>::read(s, element))
            list.append(s);
    }
    out = std::move(list);
    return true;
}

} // namespace zv

#define ZV_INSTANTIATE_FIELD(T)                                                                    \
    template class zv::Field<T>;                                                                   \
    template void zv::addField<T>(zv::Meta&, const char*, T ZVModel::*);
ZV_COMMON_FIELD_TYPES(ZV_INSTANTIATE_FIELD)
#undef ZV_INSTANTIATE_FIELD

zv::Meta& ZVModel::zvMeta()
{
    static zv::Meta meta("ZVModel", nullptr);
    return meta;
}

namespace {

// What the mapper remembers, on this thread, of the last object it read into each class: the keys
// in the order the object held them (a parsed object keeps its keys sorted, and the objects of a
// list nearly always have the same keys), each with the field it fills and the last text read into
// that field. A key is checked against the one at the same place last time where both lie, with
// no text made of it; only a key that differs is made into a text and looked up by name. A text
// equal to the last one read into the same field shares it instead of being copied out of the
// document again: lists repeat their states, codes and names record after record. A field whose
// texts keep changing (ids, titles, times) stops being compared and is copied straight away.
struct KeyOrder {
    struct Entry {
        QCborValue key;           // our own copy, never a reference into a document
        const zv::FieldBase* field = nullptr;
        QCborValue lastValue;     // a reference into the document being read
        QString lastText;
        int misses = 0;           // texts in a row that differed from the last one
    };
    std::vector<Entry> entries;
    bool holdsTexts = false;
};

// A field whose last few texts all differed is unlikely to repeat the next one.
constexpr int kMissesBeforeCopying = 3;

struct MapperState {
    std::unordered_map<const zv::Meta*, KeyOrder> orders;  // node-based: an order stays put
    const zv::Meta* lastMeta = nullptr;
    KeyOrder* last = nullptr;
    std::vector<KeyOrder*> holding;
    int depth = 0;

    KeyOrder& orderFor(const zv::Meta* meta)
    {
        if (meta != lastMeta) {
            last = &orders[meta];
            lastMeta = meta;
        }
        return *last;
    }
    // The remembered texts refer to the document: they are let go when the outermost record is
    // filled, so that no document outlives its reading.
    void release()
    {
        for (KeyOrder* order : holding) {
            for (KeyOrder::Entry& e : order->entries) {
                e.lastValue = QCborValue();
                e.lastText = QString();
                e.misses = 0;
            }
            order->holdsTexts = false;
        }
        holding.clear();
    }
};

thread_local MapperState mapperState;

struct Reading {
    MapperState& state;
    explicit Reading(MapperState& s) : state(s) { ++state.depth; }
    ~Reading()
    {
        if (--state.depth == 0)
            state.release();
    }
};

} // namespace

void ZVModel::setKeyValues(const QJsonObject& object)
{
    if (object.isEmpty())
        return;
    const zv::Meta& m = meta();
    MapperState& state = mapperState;
    const Reading reading(state);
    KeyOrder& order = state.orderFor(&m);
    // The same object seen as a CBOR map (the two share their data): its keys and texts are
    // compared where they lie, while the JSON side hands the values to their fields.
    const QCborMap cbor = QCborMap::fromJsonObject(object);
    std::size_t i = 0;
    auto jt = object.constBegin();
    for (auto kt = cbor.constBegin(), end = cbor.constEnd(); kt != end; ++kt, ++jt, ++i) {
        // A record field may fill a record of this same class and so change the entries: none
        // is held across a field's reading.
        if (i == order.entries.size())
            order.entries.emplace_back();
        const zv::FieldBase* f;
        {
            KeyOrder::Entry& e = order.entries[i];
            if (kt.key() == e.key) {
                f = e.field;
            } else {
                const QString key = jt.key();
                f = m.fieldForKey(key);
                e = KeyOrder::Entry{QCborValue(key), f, {}, {}, 0};
            }
        }
        if (!f)
            continue;
        QString ZVModel::*const text = f->text();
        if (text && jt.value().type() == QJsonValue::String) {
            KeyOrder::Entry& e = order.entries[i];
            if (e.misses >= kMissesBeforeCopying) {
                this->*text = jt.value().toString();
                continue;
            }
            QCborValue value = kt.value();
            if (value == e.lastValue) {
                e.misses = 0;
                this->*text = e.lastText;
                continue;
            }
            ++e.misses;
            e.lastText = value.toString();
            e.lastValue = std::move(value);
            this->*text = e.lastText;
            if (!order.holdsTexts) {
                order.holdsTexts = true;
                state.holding.push_back(&order);
            }
            continue;
        }
        f->read(*this, jt.value());
    }
}

QJsonObject ZVModel::keyValues() const
{
    QJsonObject object;
    for (const zv::FieldBase* f : meta().fields()) {
        const QJsonValue v = f->write(*this);
        if (!v.isUndefined())
            object.insert(f->key(), v);
    }
    return object;
}
