/*
 * Carries task-state changes over the default notification center under one name. post sends the
 * posting list as the notification's object, and observe registers a block under the owner that
 * skips any post whose object is that same owner.
 */
#include "ZVWorkChange.h"

#include "NotificationCenter.h"

#include <QLatin1String>

namespace {
constexpr char kWorkStateDidChange[] = "ZVWorkStateDidChange";
}

void ZVWorkChange::post(const QObject* by)
{
    platform::NotificationCenter::defaultCenter().post(QLatin1String(kWorkStateDidChange), by);
}

void ZVWorkChange::observe(QObject* owner, std::function<void()> stale)
{
    platform::NotificationCenter::defaultCenter().addObserver(owner, QLatin1String(kWorkStateDidChange),
                                                              [owner, stale = std::move(stale)](const platform::Notification& n) {
                                                                  // A post made with a null object matches no owner,
                                                                  // so every observer's block runs.
                                                                  if (n.object != owner)
                                                                      stale();
                                                              });
}
