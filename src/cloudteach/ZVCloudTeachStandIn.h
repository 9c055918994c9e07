#pragma once
#include "ZVCloudTeachRoad.h"
#include "ZVPendingViewController.h"

#include <QVariantMap>

// A blank page in place of a cloud-teaching screen not built yet, keeping what the road gave
// it: plain values in given(), the composer's hand-off, and the block a textbook picker reports to.
class ZVCloudTeachStandIn : public ZVPendingViewController {
    Q_OBJECT
public:
    ZVCloudTeachStandIn(const QString& className, QVariantMap given);

    const QVariantMap& given() const { return m_given; }
    ZVSendAccessoryHandOff handOff;
    ZVCloudTeachRoad::TextbookBlock textbookBlock;

private:
    QVariantMap m_given;
};
