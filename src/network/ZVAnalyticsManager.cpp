/*
 * Starts the shared analytics client with the fixed app key, then sets the application version and
 * turns on encryption.
 */
#include "ZVAnalyticsManager.h"

#include "Analytics.h"

#include <QCoreApplication>

void ZVAnalyticsManager::installAnalytics()
{
    auto& analytics = platform::Analytics::shared();
    analytics.start(QLatin1String(kAppKey), 1, QStringLiteral("company"));
    analytics.setAppVersion(QCoreApplication::applicationVersion());
    analytics.setEncryptEnabled(true);
}
