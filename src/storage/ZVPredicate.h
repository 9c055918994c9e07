#pragma once
// A condition on the attributes of an entity. Values never become SQL text: a predicate
// compiles to SQL with "?" placeholders and a list of values to bind, and every key must name
// an attribute of the entity it is used on.
//
//     auto p = ZVPredicate::equal("superID", superId) && ZVPredicate::equal("userId", userId);
//
// A default-constructed predicate is none: it matches every object.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace zvdb {
class EntityDescription;
}

class ZVPredicate {
public:
    enum Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, In };

    ZVPredicate() = default;
    static ZVPredicate compare(const QString& key, Operator op, const QVariant& value);
    static ZVPredicate equal(const QString& key, const QVariant& value) { return compare(key, Equal, value); }
    // Matches when the attribute equals one of the values; an empty list matches nothing.
    static ZVPredicate in(const QString& key, const QVariantList& values);

    // Joining with none gives the other side unchanged.
    ZVPredicate operator&&(const ZVPredicate& other) const;
    ZVPredicate operator||(const ZVPredicate& other) const;

    bool isNone() const { return !m_node; }

    // The SQL condition for the entity's table, with its values appended to binds in order.
    // False, with a reason, when a key names no attribute of the entity.
    bool compile(const zvdb::EntityDescription& entity, QString* sql, QVariantList* binds, QString* error) const;

private:
    struct Node;
    explicit ZVPredicate(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    static bool compileNode(const Node& node, const zvdb::EntityDescription& entity, QString* sql,
                            QVariantList* binds, QString* error);
    std::shared_ptr<const Node> m_node;
};
