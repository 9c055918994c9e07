#include "ZVCloudWorkScreens.h"

#include "ZVCloudHomeworkViewController.h"
#include "ZVScreenRegistry.h"

void registerCloudWorkScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudHomeworkViewController"),
                                     ZVScreenRegistry::plain<ZVCloudHomeworkViewController>());
}
