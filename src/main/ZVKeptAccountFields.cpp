#include "ZVKeptAccountFields.h"

#include "NotificationCenter.h"
#include "ViewController.h"
#include "ZVAccountInfoViewController.h"
#include "ZVLostChanges.h"

#include <memory>

namespace {
const QString kLeftUnsettled = QStringLiteral("ZVAccountFieldLeftUnsettled");
} // namespace

ZVKeptAccountFields::ZVKeptAccountFields(ui::ViewController* screen, std::function<void()> shown, QStringList keys)
    : m_screen(screen), m_shown(std::move(shown)), m_keys(keys.isEmpty() ? ZVAccountInfoViewController::fieldKeys() : std::move(keys)),
      m_askAgain(screen)
{
    // The screen owns this: the observer goes with it.
    platform::NotificationCenter::defaultCenter().addObserver(screen, kLeftUnsettled, [this](const platform::Notification&) { askLater(); });
}

void ZVKeptAccountFields::leftUnsettled() { platform::NotificationCenter::defaultCenter().post(kLeftUnsettled); }

void ZVKeptAccountFields::appeared()
{
    if (!m_asking)
        ask();
}

void ZVKeptAccountFields::ask()
{
    QStringList kept;
    for (const QString& key : std::as_const(m_keys))
        if (ZVLostChanges::lostOf(ZVAccountInfoViewController::draftOf(key)))
            kept << key;
    if (kept.isEmpty())
        return;
    m_asking = true;
    // Each field is asked about alone; the screen hears once all have been.
    auto left = std::make_shared<qsizetype>(kept.size());
    auto unknown = std::make_shared<bool>(false);
    QPointer<ui::ViewController> screen = m_screen;
    for (const QString& key : std::as_const(kept)) {
        ZVLostChanges::settle(ZVAccountInfoViewController::draftOf(key), ZVAccountInfoViewController::askHolds(key),
                              [this, screen, left, unknown](ZVLostChanges::Held held, const QJsonObject&) {
                                  if (held == ZVLostChanges::Held::Unknown)
                                      *unknown = true;
                                  if (--*left > 0 || !screen)
                                      return;
                                  m_asking = false;
                                  if (m_shown)
                                      m_shown();
                                  if (*unknown)
                                      askLater();
                              });
    }
}

void ZVKeptAccountFields::askLater()
{
    // The screen owns this, and the block runs only while the screen is there; out of view, the
    // screen asks as it comes back.
    m_askAgain.schedule([this] {
        if (!m_asking)
            ask();
    });
}
