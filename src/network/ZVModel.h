#pragma once
// The JSON-to-record mapper. A record class derives from ZVModel (directly or through another
// record), opens with ZV_MODEL(Class, Base) and declares each field on one line:
//
//     class ZVSubjectModel : public ZVModel {
//         ZV_MODEL(ZVSubjectModel, ZVModel)
//         ZV_FIELD(QString, subjectId);
//         ZV_FIELD(QString, subjectName);
//     };
//
// Keys match field names exactly. A nested object fills a std::shared_ptr<Record> field, an
// array fills a QList<std::shared_ptr<Record>> field with that element class, a JSON number
// read into a text field becomes its decimal text, and an absent key (or a value of the wrong
// shape, such as an array where a text is expected) leaves the field as it was. keyValues()
// turns a record back into JSON, leaving out texts and records that were never set.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class ZVModel;

namespace zv {

class FieldBase {
public:
    explicit FieldBase(const char* name) : m_name(name), m_key(QString::fromLatin1(name)) {}
    virtual ~FieldBase() = default;
    QLatin1StringView name() const { return m_name; }
    const QString& key() const { return m_key; }
    // A reference into the document: records are read from it without a copy.
    virtual void read(ZVModel& model, QJsonValueConstRef value) const = 0;
    // An undefined value means "leave the key out".
    virtual QJsonValue write(const ZVModel& model) const = 0;
    // The member of a text field (null for other types), which the mapper fills itself.
    QString ZVModel::*text() const { return m_text; }

protected:
    void setText(QString ZVModel::*member) { m_text = member; }

private:
    QLatin1StringView m_name;
    QString m_key;
    QString ZVModel::*m_text = nullptr;
};

class Meta {
public:
    Meta(const char* className, const Meta* parent) : m_className(className), m_parent(parent) {}
    const char* className() const { return m_className; }
    const Meta* parent() const { return m_parent; }
    // The descriptors live as long as the class's Meta, that is to the end of the program.
    void add(std::unique_ptr<const FieldBase> field) { m_own.push_back(std::move(field)); }
    // Own and inherited fields, base fields first.
    const std::vector<const FieldBase*>& fields() const;
    // The field read from that JSON key, or nullptr (built once per class, with fields()).
    const FieldBase* fieldForKey(const QString& key) const;

private:
    const char* m_className;
    const Meta* m_parent;
    std::vector<std::unique_ptr<const FieldBase>> m_own;
    mutable std::once_flag m_flattenOnce;
    mutable std::vector<const FieldBase*> m_all;
    mutable QHash<QString, const FieldBase*> m_byKey;
};

// Conversions between JSON values and field types.
template <class T, class = void>
struct Convert;

template <>
struct Convert<QString> {
    static bool read(QString& out, const QJsonValue& v);
    static QJsonValue write(const QString& s) { return s.isNull() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(s); }
};
template <>
struct Convert<bool> {
    static bool read(bool& out, const QJsonValue& v);
    static QJsonValue write(bool b) { return b; }
};
template <>
struct Convert<double> {
    static bool read(double& out, const QJsonValue& v);
    static QJsonValue write(double d) { return d; }
};
template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(T& out, const QJsonValue& v)
    {
        qint64 n = 0;
        if (!readInteger(n, v))
            return false;
        if constexpr (sizeof(T) < sizeof(qint64))  // a narrower field saturates too
            n = std::clamp<qint64>(n, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max()));
        out = T(n);
        return true;
    }
    static QJsonValue write(T n) { return QJsonValue(qint64(n)); }
    static bool readInteger(qint64& out, const QJsonValue& v);
};
bool readIntegerValue(qint64& out, const QJsonValue& v);
template <class T>
bool Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::readInteger(qint64& out, const QJsonValue& v)
{
    return readIntegerValue(out, v);
}
template <>
struct Convert<QJsonValue> {
    static bool read(QJsonValue& out, const QJsonValue& v) { out = v; return true; }
    static QJsonValue write(const QJsonValue& v) { return v; }
};
template <>
struct Convert<QJsonObject> {
    static bool read(QJsonObject& out, const QJsonValue& v)
    {
        if (!v.isObject())
            return false;
        out = v.toObject();
        return true;
    }
    static QJsonValue write(const QJsonObject& o) { return o; }
};
template <>
struct Convert<QJsonArray> {
    static bool read(QJsonArray& out, const QJsonValue& v)
    {
        if (!v.isArray())
            return false;
        out = v.toArray();
        return true;
    }
    static QJsonValue write(const QJsonArray& a) { return a; }
};
template <>
struct Convert<QStringList> {
    static bool read(QStringList& out, const QJsonValue& v);
    static QJsonValue write(const QStringList& l) { return QJsonArray::fromStringList(l); }
};

// Warms the storage of the records just ahead while one is read: a list is parsed whole before it
// is mapped, so each record's storage would otherwise be met cold.
class Lookahead {
public:
    explicit Lookahead(const QJsonArray& array);
    void at(qsizetype index) const;

private:
    const void* m_storage;
    qsizetype m_size;
};

// Records and lists of records read from a value or straight from a reference into the
// document (V is QJsonValue or QJsonValueConstRef).
template <class R>
struct Convert<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<ZVModel, R>>> {
    template <class V>
    static bool read(std::shared_ptr<R>& out, const V& v)
    {
        if (!v.isObject())
            return false;
        auto r = std::make_shared<R>();
        r->setKeyValues(v.toObject());
        out = std::move(r);
        return true;
    }
    static QJsonValue write(const std::shared_ptr<R>& r)
    {
        return r ? QJsonValue(r->keyValues()) : QJsonValue(QJsonValue::Undefined);
    }
};

template <class R>
struct Convert<QList<std::shared_ptr<R>>, std::enable_if_t<std::is_base_of_v<ZVModel, R>>> {
    template <class V>
    static bool read(QList<std::shared_ptr<R>>& out, const V& v)
    {
        if (!v.isArray())
            return false;
        const QJsonArray array = v.toArray();
        QList<std::shared_ptr<R>> list;
        list.reserve(array.size());
        const Lookahead lookahead(array);
        qsizetype i = 0;
        for (const QJsonValueConstRef element : array) {
            lookahead.at(i++);
            // Elements that are not objects cannot become records; they are skipped.
            if (!element.isObject())
                continue;
            auto r = std::make_shared<R>();
            r->setKeyValues(element.toObject());
            list.append(std::move(r));
        }
        out = std::move(list);
        return true;
    }
    static QJsonValue write(const QList<std::shared_ptr<R>>& list)
    {
        QJsonArray array;
        for (const auto& r : list)
            array.append(r ? QJsonValue(r->keyValues()) : QJsonValue());
        return array;
    }
};

template <class T>
struct RecordField : std::false_type {};
template <class R>
struct RecordField<std::shared_ptr<R>> : std::is_base_of<ZVModel, R> {};
template <class R>
struct RecordField<QList<std::shared_ptr<R>>> : std::is_base_of<ZVModel, R> {};
template <class T>
inline constexpr bool isRecord = RecordField<T>::value;

// A field of type T of any record class, reached as a member of ZVModel (a member of a record
// class is one of its base's for the objects of that class, the only ones its class's table is
// applied to): one descriptor class per field type rather than one per record class and field, so
// that a header of records costs its includers little. The common types are compiled once, in
// ZVModel.cpp; a field holding records, once per record class it holds.
template <class T>
class Field final : public FieldBase {
public:
    Field(const char* name, T ZVModel::*member) : FieldBase(name), m_member(member)
    {
        if constexpr (std::is_same_v<T, QString>)
            setText(member);
    }
    void read(ZVModel& model, QJsonValueConstRef value) const override;
    QJsonValue write(const ZVModel& model) const override;

private:
    T ZVModel::*m_member;
};

template <class T>
void addField(Meta& meta, const char* name, T ZVModel::*member)
{
    static_assert(sizeof(Convert<T>) > 0, "no JSON conversion for this field type");
    meta.add(std::make_unique<Field<T>>(name, member));
}

struct FieldRegistrar {
    // Compiled where the record class is complete: only then is its member one of ZVModel's.
    template <class C, class T>
    FieldRegistrar(const char* name, T C::*member)
    {
        addField<T>(C::zvMeta(), name, static_cast<T ZVModel::*>(member));
    }
};

} // namespace zv

class ZVModel {
public:
    virtual ~ZVModel() = default;
    static zv::Meta& zvMeta();
    virtual const zv::Meta& meta() const { return zvMeta(); }

    // Fills the fields named by the object's keys; other fields stay as they are.
    void setKeyValues(const QJsonObject& object);
    QJsonObject keyValues() const;

    template <class R>
    static std::shared_ptr<R> objectWithKeyValues(const QJsonValue& value)
    {
        auto r = std::make_shared<R>();
        if (value.isObject())
            r->setKeyValues(value.toObject());
        return r;
    }
};

template <class T>
void zv::Field<T>::read(ZVModel& model, QJsonValueConstRef value) const
{
    // Texts given as texts and as whole numbers never come here: the mapper copies them itself.
    T& field = model.*m_member;
    if constexpr (isRecord<T>)
        Convert<T>::read(field, value);
    else
        Convert<T>::read(field, QJsonValue(value));
}

template <class T>
QJsonValue zv::Field<T>::write(const ZVModel& model) const
{
    return Convert<T>::write(model.*m_member);
}

// Compiled once, in ZVModel.cpp.
#define ZV_COMMON_FIELD_TYPES(X) X(QString) X(bool) X(int) X(qint64) X(double) X(QStringList) X(QJsonValue) X(QJsonObject) X(QJsonArray)
#define ZV_EXTERN_FIELD(T)                                                                         \
    extern template class zv::Field<T>;                                                            \
    extern template void zv::addField<T>(zv::Meta&, const char*, T ZVModel::*);
ZV_COMMON_FIELD_TYPES(ZV_EXTERN_FIELD)
#undef ZV_EXTERN_FIELD

#define ZV_MODEL(Class, Base)                                                                      \
public:                                                                                            \
    using zvSelf = Class;                                                                          \
    static ::zv::Meta& zvMeta()                                                                    \
    {                                                                                              \
        static ::zv::Meta meta(#Class, &Base::zvMeta());                                           \
        return meta;                                                                               \
    }                                                                                              \
    const ::zv::Meta& meta() const override { return zvMeta(); }                                   \
                                                                                                   \
private:

#define ZV_FIELD(Type, fieldName) ZV_FIELD_AS(Type, fieldName, #fieldName)

// A field stored under a member name other than its JSON key, for records that read the stored
// value through an accessor named like the key (a fallback to a second key, a default for an
// empty value): ZV_FIELD_AS(QString, m_taskId, "taskId") beside `QString taskId();`.
#define ZV_FIELD_AS(Type, member, key)                                                             \
public:                                                                                            \
    Type member{};                                                                                 \
                                                                                                   \
private:                                                                                           \
    static inline const ::zv::FieldRegistrar zvField_##member{key, &zvSelf::member};               \
                                                                                                   \
public:                                                                                            \
    static_assert(true, "")
