#include "ZVCloudWorkScreens.h"

#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkDetailViewController.h"

void registerCloudWorkScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudHomeworkViewController"),
                                     ZVScreenRegistry::plain<ZVCloudHomeworkViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVWorkDetailViewController"),
                                     ZVScreenRegistry::plain<ZVWorkDetailViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudWorkWebViewController"),
                                     ZVScreenRegistry::plain<ZVCloudWorkWebViewController>());
}
