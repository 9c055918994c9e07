/*
 * Derives display values for one answer: merged names, a cached time, the recording taken out of
 * the files, scoring rights and the praise count.
 */
#include "ZVCommituser.h"

#include "ZVWorkFormat.h"

#include <limits>

QString ZVCommituser::content() { return ZVWorkFormat::merged(m_content, context); }
QString ZVCommituser::studentHeadIcon() { return ZVWorkFormat::merged(m_studentHeadIcon, userIcon); }
QString ZVCommituser::studentName() { return ZVWorkFormat::merged(m_studentName, userName); }

QString ZVCommituser::formatSubTime()
{
    // A value set through setFormatSubTime before the first read is kept, as is an empty but
    // non-null result.
    if (m_formatSubTime.isNull())
        m_formatSubTime = ZVWorkFormat::dateText(subTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    return m_formatSubTime;
}

bool ZVCommituser::hasAudio() const { return !ZVWorkFormat::isBlank(tapeFileUrl); }

void ZVCommituser::parseFiles()
{
    QList<std::shared_ptr<ZVResourceModel>> rest;
    QString firstAudio;
    bool found = false;
    for (const auto& file : files) {
        // Null entries fall to the else branch and stay in files. With [image, audio A, audio B],
        // files ends as [image] and tapeFileUrl as A.
        if (file && ZVWorkFormat::integerValue(file->fileType) == 5) {
            if (!found) {
                firstAudio = file->url;
                found = true;
            }
        } else {
            rest.append(file);
        }
    }
    // With no audio file, tapeFileUrl keeps its earlier value.
    if (found)
        tapeFileUrl = firstAudio;
    files = rest;
}

bool ZVCommituser::canScore() const
{
    const qint64 type = ZVWorkFormat::integerValue(workType);
    return role == 1 && (type == 1 || type == 4);
}

void ZVCommituser::increasePraiseCount(bool increase)
{
    const qint64 n = ZVWorkFormat::integerValue(praiseCount);
    // The count comes from the server and may already sit at the largest value: it stays there.
    const qint64 next = increase ? (n < std::numeric_limits<qint64>::max() ? n + 1 : n) : (n > 0 ? n - 1 : n);
    praiseCount = QString::number(next);
}
