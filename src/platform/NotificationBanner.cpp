/*
 * A banner is built with a title label, a body label of up to two lines and a tap recognizer.
 * showInWindow places it just above the window's top edge, slides it down to y 24 and schedules
 * dismiss after showDuration. dismiss acts once: it drops the tap callback, slides the banner back
 * above the top and removes it when that animation ends. QPointer guards keep the delayed calls
 * from touching a banner destroyed meanwhile.
 */
#include "NotificationBanner.h"

#include "Font.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "Scheduler.h"

#include <QPointer>

namespace ui {

NotificationBanner::NotificationBanner(const QString& title, const QString& body, std::function<void()> tapped)
    : m_tapped(std::move(tapped))
{
    setBackgroundColor(QColor(30, 30, 30, 235));
    setCornerRadius(8);
    m_title = new Label();
    m_title->setFont(Font::boldSystemFont(13));
    m_title->setTextColor(QColor(255, 255, 255));
    m_title->setText(title);
    addSubview(m_title);
    m_body = new Label();
    m_body->setFont(Font::systemFont(14));
    m_body->setTextColor(QColor(255, 255, 255));
    m_body->setNumberOfLines(2);
    m_body->setText(body);
    addSubview(m_body);
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) {
        // Copied before dismiss clears m_tapped, so the callback still runs after the banner
        // starts leaving.
        auto tapped = m_tapped;
        dismiss();
        if (tapped)
            tapped();
    }));
}

NotificationBanner* NotificationBanner::showInWindow(View* window, const QString& title, const QString& body,
                                                     std::function<void()> tapped)
{
    if (!window)
        return nullptr;
    auto* banner = new NotificationBanner(title, body, std::move(tapped));
    // Starts wholly above the window at y -64, 8 points in from each side; a 390-wide window gives
    // a 374-wide banner.
    banner->setFrame({8, -height, window->width() - 16, height});
    window->addSubview(banner);
    QPointer<NotificationBanner> guard(banner);
    View::animate(0.25, [banner] { banner->setY(24); });
    // The guard is null if the banner was destroyed before the delay ends, and then nothing runs.
    platform::Scheduler::shared().after(showDuration, [guard] {
        if (guard)
            guard->dismiss();
    });
    return banner;
}

QList<NotificationBanner*> NotificationBanner::bannersInWindow(View* window)
{
    QList<NotificationBanner*> out;
    if (!window)
        return out;
    for (View* v : window->subviews())
        if (auto* b = qobject_cast<NotificationBanner*>(v); b && !b->m_dismissed)
            out.append(b);
    return out;
}

QString NotificationBanner::title() const { return m_title->text(); }
QString NotificationBanner::body() const { return m_body->text(); }

void NotificationBanner::dismiss()
{
    // A tap followed by the timer calls dismiss twice; the second call does nothing.
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_tapped = {};
    QPointer<NotificationBanner> guard(this);
    View::animate(0.25, [this] { setY(-height); }, [guard](bool) {
        if (guard)
            guard->removeFromSuperview();
    });
}

void NotificationBanner::layoutSubviews()
{
    m_title->setFrame({12, 8, width() - 24, 18});
    // With a height of 64 the title spans 8 to 26 and the body 26 to 58.
    m_body->setFrame({12, 26, width() - 24, height - 32});
}

} // namespace ui
