/*
 * Formats a comment's date on first use and measures its text for row heights.
 */
#include "ZVComment.h"

#include "NSStringZV.h"
#include "ZVWorkFormat.h"

#include "Font.h"
#include "Screen.h"

QString ZVComment::formatCommentTime()
{
    if (m_formatCommentTime.isNull())
        m_formatCommentTime = ZVWorkFormat::dateText(commentTime, QStringLiteral("yyyy-MM-dd"));
    return m_formatCommentTime;
}

void ZVComment::calculateFrame()
{
    const double width = ui::Screen::mainScreen().size().width - 134;
    const double h = NSStringZV::sizeWIthFontWidth(commentContent, ui::Font::systemFont(12), width).height();
    // A 30-point text block gives {50, 90}: 20 and 60 points of padding.
    frame = {h + 20, h + 60};
}
