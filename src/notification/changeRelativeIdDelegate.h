#pragma once
#include <QStringList>

// What the name search hands its opener when it closes with users ticked: their relativeId
// values in the order of ticking.
class changeRelativeIdDelegate {
public:
    virtual ~changeRelativeIdDelegate() = default;
    virtual void changeRelative(const QStringList& relativeIds) = 0;
};
