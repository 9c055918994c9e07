/*
 * Registers the cloud-work screens with ZVScreenRegistry under their class names, each made by the
 * registry's plain factory. Other code can then ask for one of these screens by its name string
 * instead of naming its class.
 */
#include "ZVCloudWorkScreens.h"

#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSubmitHomeWorkViewController.h"
#include "ZVTongueSubmitWorkViewController.h"
#include "ZVWorkDetailViewController.h"

// The five names are string literals, so renaming a class leaves it registered under its old name.
void registerCloudWorkScreens()
{
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudHomeworkViewController"),
                                     ZVScreenRegistry::plain<ZVCloudHomeworkViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVWorkDetailViewController"),
                                     ZVScreenRegistry::plain<ZVWorkDetailViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudWorkWebViewController"),
                                     ZVScreenRegistry::plain<ZVCloudWorkWebViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSubmitHomeWorkViewController"),
                                     ZVScreenRegistry::plain<ZVSubmitHomeWorkViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVTongueSubmitWorkViewController"),
                                     ZVScreenRegistry::plain<ZVTongueSubmitWorkViewController>());
}
