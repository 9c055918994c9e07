#include "ZVError.h"

#include "ZVUnsettledStore.h"

QString ZVError::unansweredChangeText()
{
    return ZVUnsettledStore::keepsEverything() ? QStringLiteral("网络异常，可放心重试") : unkeptChangeText();
}

QString ZVError::unkeptChangeText()
{
    return QStringLiteral("网络异常。手机存储无法写入：关闭应用前可放心重试，重新打开后请先查看是否已收到");
}
