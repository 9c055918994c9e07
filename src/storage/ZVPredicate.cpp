/*
 * Builds trees of comparisons joined by AND and OR, then compiles them against an entity into a
 * parenthesized SQL WHERE fragment plus positional bind values. Combining predicates shares
 * subtrees as const nodes instead of copying them, and an empty predicate leaves the other side
 * unchanged under either operator. Compiling checks each key against the entity's attributes and
 * converts values to their stored form before binding them.
 */
#include "ZVPredicate.h"
#include "ZVEntityDescription.h"

// A Comparison uses key, op and values; And and Or use only left and right.
struct ZVPredicate::Node {
    enum Kind { Comparison, And, Or };
    Kind kind = Comparison;
    QString key;
    Operator op = Equal;
    QVariantList values;
    std::shared_ptr<const Node> left, right;
};

ZVPredicate ZVPredicate::compare(const QString& key, Operator op, const QVariant& value)
{
    auto node = std::make_shared<Node>();
    node->key = key;
    node->op = op;
    // A comparison keeps one value, while In keeps the whole list.
    node->values = {value};
    return ZVPredicate(std::move(node));
}

ZVPredicate ZVPredicate::in(const QString& key, const QVariantList& values)
{
    auto node = std::make_shared<Node>();
    node->key = key;
    node->op = In;
    node->values = values;
    return ZVPredicate(std::move(node));
}

ZVPredicate ZVPredicate::operator&&(const ZVPredicate& other) const
{
    if (isNone())
        return other;
    if (other.isNone())
        return *this;
    auto node = std::make_shared<Node>();
    node->kind = Node::And;
    node->left = m_node;
    node->right = other.m_node;
    return ZVPredicate(std::move(node));
}

ZVPredicate ZVPredicate::operator||(const ZVPredicate& other) const
{
    if (isNone())
        return other;
    if (other.isNone())
        return *this;
    auto node = std::make_shared<Node>();
    node->kind = Node::Or;
    node->left = m_node;
    node->right = other.m_node;
    return ZVPredicate(std::move(node));
}

bool ZVPredicate::compile(const zvdb::EntityDescription& entity, QString* sql, QVariantList* binds,
                          QString* error) const
{
    // An empty predicate matches every row and compiles as the constant 1.
    if (!m_node) {
        *sql = QStringLiteral("1");
        return true;
    }
    return compileNode(*m_node, entity, sql, binds, error);
}

bool ZVPredicate::compileNode(const Node& node, const zvdb::EntityDescription& entity, QString* sql,
                              QVariantList* binds, QString* error)
{
    if (node.kind != Node::Comparison) {
        QString left, right;
        // Left compiles before right so that bind values land in the order their marks appear in
        // the SQL.
        if (!compileNode(*node.left, entity, &left, binds, error)
            || !compileNode(*node.right, entity, &right, binds, error))
            return false;
        const QLatin1String join(node.kind == Node::And ? " AND " : " OR ");
        *sql = QLatin1Char('(') + left + join + right + QLatin1Char(')');
        return true;
    }

    const int index = entity.indexOfAttribute(node.key);
    if (index < 0) {
        *error = QStringLiteral("%1 has no attribute %2").arg(entity.name(), node.key);
        return false;
    }
    const zvdb::AttributeDescription& attribute = entity.attributes().at(index);
    const QString column = zvdb::quoteIdentifier(attribute.name);

    if (node.op == In) {
        // An empty In list matches nothing and compiles as the constant 0 with no binds.
        if (node.values.isEmpty()) {
            *sql = QStringLiteral("0");
            return true;
        }
        QStringList marks;
        for (const QVariant& v : node.values) {
            marks.append(QStringLiteral("?"));
            binds->append(attribute.storageValue(v));
        }
        *sql = column + QLatin1String(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        return true;
    }

    const QVariant value = attribute.storageValue(node.values.value(0));
    // A null value is tested with IS NULL or IS NOT NULL, because = compared with NULL is never
    // true in SQL; other operators still bind the null.
    if (value.isNull() && (node.op == Equal || node.op == NotEqual)) {
        *sql = column + (node.op == Equal ? QLatin1String(" IS NULL") : QLatin1String(" IS NOT NULL"));
        return true;
    }
    const char* op = "=";
    switch (node.op) {
    case Equal: op = "="; break;
    case NotEqual: op = "<>"; break;
    case Less: op = "<"; break;
    case LessOrEqual: op = "<="; break;
    case Greater: op = ">"; break;
    case GreaterOrEqual: op = ">="; break;
    // In is handled above; this case only completes the switch.
    case In: break;
    }
    *sql = column + QLatin1Char(' ') + QLatin1String(op) + QLatin1String(" ?");
    binds->append(value);
    return true;
}
