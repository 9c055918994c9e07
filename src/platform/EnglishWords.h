#pragma once
#include <QRegularExpression>
#include <QStringList>

namespace platform {

// The English words of a text as the speech scorer reads them: runs of Latin letters and digits,
// with apostrophes inside a word ("don't"), in lower case. Inline: the platform and the speech
// module (which links nothing of the platform) both read texts this way.
inline QStringList englishWordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+(?:['’][A-Za-z0-9]+)*"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured().toLower().replace(u'’', u'\'');
    return words;
}

} // namespace platform
