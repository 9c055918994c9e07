#pragma once
#include <QColor>
#include <QString>

// Decimal text of an integer ("%ld").
QString ZVStringFromInteger(qint64 value);
// The open-API base address: "http://" and a host, without a trailing "/".
QString ZVOpenAPIBaseURL();
// "#FC6C26" or "FC6C26" → opaque colour; unreadable text → opaque black.
QColor ZVColorFromHexString(const QString& hex);
// The same with the given alpha, clamped to at most 1 (there is no lower clamp).
QColor ZVColorFromHexStringWithAlpha(const QString& hex, double alpha);
