#include "ZVCloudTeachStandIn.h"

// The base gets an empty second argument; the map is read back through given().
ZVCloudTeachStandIn::ZVCloudTeachStandIn(const QString& className, QVariantMap given)
    : ZVPendingViewController(className, {}), m_given(std::move(given))
{
}
