#include "ZVLearnScreens.h"

#include "ZVAppStoreViewController.h"
#include "ZVChallengeRecordViewController.h"
#include "ZVCloudLearnViewController.h"
#include "ZVEliteClassListViewController.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVEnglishWordDisplayController.h"
#include "ZVImproveItemViewController.h"
#include "ZVImproveScoreViewController.h"
#include "ZVRecurrenceViewController.h"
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
    // The hub's "名校课堂", "课堂重现" and "应用中心" rows, given the child the same way.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVEliteClassListViewController"),
                                     ZVScreenRegistry::plain<ZVEliteClassListViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVRecurrenceViewController"), ZVScreenRegistry::plain<ZVRecurrenceViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVAppStoreViewController"), ZVScreenRegistry::plain<ZVAppStoreViewController>());
    // The score-improvement home, opened by the hub and the app centre with the chosen child; the
    // exercise page and the challenge records, which the homework detail sets through their
    // properties ("statse", "workId", "type", …).
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVImproveScoreViewController"), ZVScreenRegistry::plain<ZVImproveScoreViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVImproveItemViewController"), ZVScreenRegistry::plain<ZVImproveItemViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVChallengeRecordViewController"),
                                     ZVScreenRegistry::plain<ZVChallengeRecordViewController>());
}
