#pragma once
#include <QString>

namespace ui {
class View;
}
class ZVBaseHTTPResult;

// How the learning-app lists take a reply to their busy "加载中..." request: the busy HUD goes,
// and a refusal shows the server's message, or the screen's own text when it is empty.
class ZVLearnReply {
public:
    // True when the reply's state is the text "1".
    static bool accepted(ui::View* view, const ZVBaseHTTPResult& result, const QString& fallback = QStringLiteral("加载失败"));
    // No reply at all.
    static void lost(ui::View* view);
    // The error toast with the server's message, or the fallback when it has none.
    static void showRefusal(ui::View* view, const ZVBaseHTTPResult& result, const QString& fallback);
};
