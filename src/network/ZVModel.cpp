#include "ZVModel.h"

#include <cmath>
#include <limits>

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

zv::Meta& ZVModel::zvMeta()
{
    static zv::Meta meta("ZVModel", nullptr);
    return meta;
}

void ZVModel::setKeyValues(const QJsonObject& object)
{
    if (object.isEmpty())
        return;
    // One pass over the object's keys, each looked up in the class's table, rather than a
    // search of the object for every field the class has.
    const zv::Meta& m = meta();
    m.fields();
    for (auto it = object.constBegin(), end = object.constEnd(); it != end; ++it) {
        if (const zv::FieldBase* f = m.fieldForKey(it.key()))
            f->read(*this, it.value());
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
