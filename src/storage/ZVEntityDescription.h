#pragma once
// What the database knows of an entity class: its name (the class name) and its attributes,
// each with its column type and how to move its value between the object and SQL.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

class NSManagedObject;

namespace zvdb {

enum class AttributeType { Text, Integer, Real, Binary };

// Value conversions of the supported attribute types.
template <class T, class = void>
struct AttributeTraits;

template <>
struct AttributeTraits<QString> {
    static constexpr AttributeType type = AttributeType::Text;
    static QVariant toStorage(const QString& v) { return v.isNull() ? QVariant() : QVariant(v); }
    static QString fromStorage(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
};

template <>
struct AttributeTraits<QByteArray> {
    static constexpr AttributeType type = AttributeType::Binary;
    static QVariant toStorage(const QByteArray& v) { return v.isNull() ? QVariant() : QVariant(v); }
    static QByteArray fromStorage(const QVariant& v) { return v.isNull() ? QByteArray() : v.toByteArray(); }
};

template <>
struct AttributeTraits<double> {
    static constexpr AttributeType type = AttributeType::Real;
    static QVariant toStorage(double v) { return v; }
    static double fromStorage(const QVariant& v) { return v.toDouble(); }
};

template <class T>
struct AttributeTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr AttributeType type = AttributeType::Integer;
    static QVariant toStorage(T v) { return QVariant(qlonglong(v)); }
    static T fromStorage(const QVariant& v) { return T(v.toLongLong()); }
};

class AttributeDescription {
public:
    QString name;
    AttributeType type = AttributeType::Text;
    std::function<QVariant(const NSManagedObject&)> get;
    // Sets the value as read from the store, without marking the object changed.
    std::function<void(NSManagedObject&, const QVariant&)> set;

    QString sqlType() const;
    // A condition's value in the form stored in this attribute's column, so that numbers
    // compare as numbers and texts as texts. Null stays null.
    QVariant storageValue(const QVariant& value) const;
};

class EntityDescription {
public:
    using Factory = std::function<std::shared_ptr<NSManagedObject>()>;
    EntityDescription(const char* name, Factory factory)
        : m_name(QString::fromLatin1(name)), m_factory(std::move(factory)) {}

    const QString& name() const { return m_name; }
    const QList<AttributeDescription>& attributes() const { return m_attributes; }
    // -1 when the entity has no such attribute.
    int indexOfAttribute(const QString& name) const;
    std::shared_ptr<NSManagedObject> newObject() const { return m_factory(); }

    void addAttribute(AttributeDescription attribute) { m_attributes.append(std::move(attribute)); }

private:
    QString m_name;
    Factory m_factory;
    QList<AttributeDescription> m_attributes;
};

// The primary-key column every entity table carries beside its attributes.
inline QString primaryKeyColumn() { return QStringLiteral("Z_PK"); }
// An identifier as SQL text; only names of the model reach it.
QString quoteIdentifier(const QString& name);

template <class C, class T>
struct AttributeRegistrar {
    AttributeRegistrar(const char* name, T C::*member)
    {
        AttributeDescription a;
        a.name = QString::fromLatin1(name);
        a.type = AttributeTraits<T>::type;
        a.get = [member](const NSManagedObject& o) {
            return AttributeTraits<T>::toStorage(static_cast<const C&>(o).*member);
        };
        a.set = [member](NSManagedObject& o, const QVariant& v) {
            static_cast<C&>(o).*member = AttributeTraits<T>::fromStorage(v);
        };
        C::entityDescription().addAttribute(std::move(a));
    }
};

} // namespace zvdb

// Opens an entity class; the entity's name is the class name.
#define ZV_ENTITY(Class)                                                                           \
public:                                                                                            \
    using zvSelf = Class;                                                                          \
    static ::zvdb::EntityDescription& entityDescription()                                          \
    {                                                                                              \
        static ::zvdb::EntityDescription description(#Class, [] { return std::make_shared<Class>(); }); \
        return description;                                                                        \
    }                                                                                              \
    const ::zvdb::EntityDescription& entity() const override { return entityDescription(); }       \
                                                                                                   \
private:

// One stored attribute: a getter named as the attribute and a setter that marks the object
// changed for the next save when the value differs.
#define ZV_ATTRIBUTE(Type, name, setterName)                                                       \
public:                                                                                            \
    const Type& name() const { return zvAttr_##name; }                                             \
    void setterName(const Type& value)                                                             \
    {                                                                                              \
        if (zvAttr_##name == value)                                                                \
            return;                                                                                \
        zvAttr_##name = value;                                                                     \
        willChangeValue();                                                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type zvAttr_##name{};                                                                          \
    static inline const ::zvdb::AttributeRegistrar<zvSelf, Type> zvRegistrar_##name{#name, &zvSelf::zvAttr_##name}; \
                                                                                                   \
public:                                                                                            \
    static_assert(true, "")
