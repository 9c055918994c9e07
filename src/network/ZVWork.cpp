/*
 * Implements ZVWork's accessors. Eight of them merge each first-named field with its second name
 * through ZVWorkFormat::merged. The date texts and class names are computed once and kept, and the
 * type checks parse the stored taskType as an integer.
 */
#include "ZVWork.h"

#include "ZVWorkFormat.h"

QString ZVWork::courseName() { return ZVWorkFormat::merged(m_courseName, subjectName); }
QString ZVWork::studentCount() { return ZVWorkFormat::merged(m_studentCount, workStudentNum); }
QString ZVWork::finishedCount() { return ZVWorkFormat::merged(m_finishedCount, workSubStudentNum); }
QString ZVWork::taskType() { return ZVWorkFormat::merged(m_taskType, workType); }
QString ZVWork::audio() { return ZVWorkFormat::merged(m_audio, tapeFileUrl); }
QString ZVWork::lessonName() { return ZVWorkFormat::merged(m_lessonName, unitName); }
QString ZVWork::taskId() { return ZVWorkFormat::merged(m_taskId, workId); }
QString ZVWork::content() { return ZVWorkFormat::merged(m_content, context); }

QString ZVWork::expireStatus()
{
    // A blank status is taken as open and written back, so later reads skip this check.
    if (ZVWorkFormat::isBlank(m_expireStatus))
        m_expireStatus = QStringLiteral("1");
    return m_expireStatus;
}

// This reads m_taskType, not taskType(): a task with taskType "7" is spoken English, but one with
// only workType "7" is not.
bool ZVWork::isEnglish() const { return ZVWorkFormat::integerValue(m_taskType) == 7; }

bool ZVWork::hasShortDetail() const
{
    const qint64 type = ZVWorkFormat::integerValue(m_taskType);
    return type == 5 || type == 6;
}

bool ZVWork::hasAudio() const { return !ZVWorkFormat::isBlank(m_audio); }

bool ZVWork::syncClassHasData() const { return !ZVWorkFormat::isBlank(m_courseName) && !ZVWorkFormat::isBlank(m_lessonName); }

QStringList ZVWork::classNames()
{
    // Null classes are skipped. The list is built once, so a later change to classes shows only
    // after setClassNames.
    if (!m_classNames) {
        QStringList names;
        for (const auto& c : classes)
            if (c)
                names.append(c->className);
        m_classNames = names;
    }
    return *m_classNames;
}

QString ZVWork::formatEndTime()
{
    // The check is isNull, not isEmpty, so an empty text set through setFormatEndTime is kept and
    // only a text never set is computed.
    if (m_formatEndTime.isNull())
        m_formatEndTime = QStringLiteral("最晚提交时间:%1").arg(ZVWorkFormat::dateText(endTime, QStringLiteral("yyyy-MM-dd")));
    return m_formatEndTime;
}

QString ZVWork::formatPublishTime()
{
    if (m_formatPublishTime.isNull())
        m_formatPublishTime = ZVWorkFormat::dateText(publishTime, QStringLiteral("yyyy-MM-dd"));
    return m_formatPublishTime;
}
