/*
 * Maps each attribute type to its SQLite column type, brings a condition's value into the form its
 * column stores, finds attributes by name, and quotes names for use in SQL text.
 */
#include "ZVEntityDescription.h"

namespace zvdb {

QString AttributeDescription::sqlType() const
{
    switch (type) {
    case AttributeType::Text: return QStringLiteral("TEXT");
    case AttributeType::Integer: return QStringLiteral("INTEGER");
    case AttributeType::Real: return QStringLiteral("REAL");
    case AttributeType::Binary: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

QVariant AttributeDescription::storageValue(const QVariant& value) const
{
    // An invalid and a null variant both become a null QVariant, so a condition on null stays null
    // instead of turning into 0 or an empty text.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case AttributeType::Text:
        return value.toString();
    case AttributeType::Integer: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // A value that is no integer is compared as it is and simply matches nothing.
        return ok ? QVariant(n) : value;
    }
    case AttributeType::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : value;
    }
    case AttributeType::Binary:
        return value.toByteArray();
    }
    return value;
}

// Linear scan in declaration order; with a duplicate name the first attribute wins.
int EntityDescription::indexOfAttribute(const QString& name) const
{
    for (int i = 0; i < m_attributes.size(); ++i)
        if (m_attributes.at(i).name == name)
            return i;
    return -1;
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Each quote is doubled, so the name a"b becomes the single identifier "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace zvdb
