/*
 * Parses a task-type code as an integer and looks it up in a table of eight card names; codes
 * below 0 or above 7 give an empty string.
 */
#include "ZVWorkListTableViewCellDelegate.h"

#include "ZVWorkFormat.h"

QString ZVWorkTaskTypeName(const QString& taskType)
{
    static const char* const kNames[] = {"", "预习", "Quilmo", "同步课堂", "电子作业", "网络课件", "黑板板书", "口语作业"};
    const qint64 code = ZVWorkFormat::integerValue(taskType);
    if (code < 0 || code > 7)
        return QString();
    return QString::fromUtf8(kNames[code]);
}
