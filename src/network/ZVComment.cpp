#include "ZVComment.h"

#include "NSStringZV.h"
#include "ZVWorkFormat.h"

#include <QFont>
#include <atomic>

namespace {
std::atomic<double> g_screenWidth{0};

double configuredScreenWidth()
{
    const QByteArray screen = qgetenv("ZARVO_SCREEN");
    const qsizetype x = screen.indexOf('x');
    if (x > 0) {
        bool ok = false;
        const double w = screen.left(x).toDouble(&ok);
        if (ok && w > 0)
            return w;
    }
    return 375;
}
} // namespace

QString ZVComment::formatCommentTime()
{
    if (m_formatCommentTime.isNull())
        m_formatCommentTime = ZVWorkFormat::dateText(commentTime, QStringLiteral("yyyy-MM-dd"));
    return m_formatCommentTime;
}

double ZVComment::screenWidth()
{
    const double w = g_screenWidth.load();
    return w > 0 ? w : configuredScreenWidth();
}

void ZVComment::setScreenWidth(double width) { g_screenWidth.store(width); }

void ZVComment::calculateFrame()
{
    QFont font;
    font.setPixelSize(12);
    const double h = NSStringZV::sizeWIthFontWidth(commentContent, font, screenWidth() - 134).height();
    frame = {h + 20, h + 60};
}
