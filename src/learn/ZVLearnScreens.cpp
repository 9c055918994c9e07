#include "ZVLearnScreens.h"

#include "ZVCloudLearnViewController.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVEnglishWordDisplayController.h"
#include "ZVScreenRegistry.h"

void registerLearnScreens()
{
    // The side menu's "云学习" row of students and parents.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudLearnViewController"),
                                     ZVScreenRegistry::plain<ZVCloudLearnViewController>());
    // Opened by the hub's "语音评测" row and by the app centre's spoken-English app, each of which
    // hands it the chosen child through ZVChildrenInfoInput.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVEnglishLearnViewController"),
                                     ZVScreenRegistry::plain<ZVEnglishLearnViewController>());
    // The word list's practice screen, set through ZVEnglishWordDisplayInput.
    ZVScreenRegistry::registerScreen(QLatin1String(ZVEnglishWordDisplayInput::kClassName),
                                     ZVScreenRegistry::plain<ZVEnglishWordDisplayController>());
    // Still to come, opened by name and given the child the same way: "ZVImproveScoreViewController",
    // "ZVEliteClassListViewController", "ZVRecurrenceViewController", "ZVAppStoreViewController".
}
