/*
 * Static helpers for replies to one-shot list requests. accepted() and lost() first take down the
 * view's HUD. accepted() passes only a state of "1" and otherwise shows an error toast, as lost()
 * always does.
 */
#include "ZVLearnReply.h"

#include "ZVBaseHTTPResult.h"
#include "ZVHUD.h"

bool ZVLearnReply::accepted(ui::View* view, const ZVBaseHTTPResult& result, const QString& fallback)
{
    ZVHUD::hideHUDForView(view);
    if (result.state == u"1")
        return true;
    showRefusal(view, result, fallback);
    return false;
}

void ZVLearnReply::lost(ui::View* view)
{
    ZVHUD::hideHUDForView(view);
    ZVHUD::showError(QStringLiteral("网络异常"), view);
}

void ZVLearnReply::showRefusal(ui::View* view, const ZVBaseHTTPResult& result, const QString& fallback)
{
    ZVHUD::showError(result.message.isEmpty() ? fallback : result.message, view);
}
