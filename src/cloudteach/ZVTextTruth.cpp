/*
 * Reads a flag's truth from text by skipping blanks, one sign and leading zeros, then testing one
 * character.
 */
#include "ZVTextTruth.h"

bool ZVTextTruth::boolValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Only zeros, as in "-000", or nothing at all, is false.
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}
