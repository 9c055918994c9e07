#pragma once
#include "View.h"

#include <functional>

namespace ui {

class Label;

// The in-app banner of a notification: a dark strip across the top of the window with the
// app's name and the text; it slides away by itself after a few seconds, and a tap on it
// opens the notification.
class NotificationBanner : public View {
    Q_OBJECT
public:
    static constexpr double height = 64;
    static constexpr double showDuration = 4.0;

    NotificationBanner(const QString& title, const QString& body, std::function<void()> tapped);

    // Shows a banner on top of the window; returns it (owned by the window).
    static NotificationBanner* showInWindow(View* window, const QString& title, const QString& body,
                                            std::function<void()> tapped);
    // The banners shown in the window now, front-most last.
    static QList<NotificationBanner*> bannersInWindow(View* window);

    QString title() const;
    QString body() const;
    void dismiss();

    void layoutSubviews() override;

private:
    Label* m_title = nullptr;
    Label* m_body = nullptr;
    std::function<void()> m_tapped;
    bool m_dismissed = false;
};

} // namespace ui
