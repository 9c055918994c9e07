#include "ZVError.h"

#include "ZVUnsettledStore.h"

namespace {
// What a restart would not know, told after the words of the lost change.
const QString& unkeptNote()
{
    static const QString note = QStringLiteral("手机存储无法写入：关闭应用前可放心重试，重新打开后请先查看是否已收到");
    return note;
}
} // namespace

QString ZVError::unansweredChangeText()
{
    return ZVUnsettledStore::keepsEverything() ? unansweredCheckText() : unkeptChangeText();
}

QString ZVError::unansweredCheckText() { return QStringLiteral("网络异常，可放心重试"); }

QString ZVError::unansweredChangeText(const QString& own)
{
    return ZVUnsettledStore::keepsEverything() ? own : own + u'。' + unkeptNote();
}

QString ZVError::unkeptChangeText() { return QStringLiteral("网络异常。") + unkeptNote(); }
