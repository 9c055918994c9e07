#include "ZVCloudTeachScreens.h"

#include "ZVCloudTeachRoad.h"
#include "ZVCloudTeachViewController.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVResourceHistoryViewController.h"
#include "ZVResourceHomeViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSendAccessoryViewController.h"
#include "ZVSiftCourseAndTextbookViewController.h"
#include "ZVTeachManageViewController.h"

void registerCloudTeachScreens()
{
    // Each screen of this folder that something names by class is registered here as it
    // lands; until then a menu row naming it opens the shell's placeholder under its title.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudTeachViewController"), ZVScreenRegistry::plain<ZVCloudTeachViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVTeachManageViewController"), ZVScreenRegistry::plain<ZVTeachManageViewController>());
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVResourceHomeViewController"), ZVScreenRegistry::plain<ZVResourceHomeViewController>());
    // Nothing opens the upload history yet; it is reachable by name.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVResourceHistoryViewController"), ZVScreenRegistry::plain<ZVResourceHistoryViewController>());
    // The shell opens it by name for a teacher's first-time set-up and sets its mode by name.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVSiftCourseAndTextbookViewController"),
                                     ZVScreenRegistry::plain<ZVSiftCourseAndTextbookViewController>());
    ZVCloudTeachRoad::setTextbookPickerFactory([](const QString& oldTextbookId, ZVCloudTeachRoad::TextbookBlock block) -> ui::ViewController* {
        auto* picker = new ZVSiftCourseAndTextbookViewController();
        picker->setOldTextbookId(oldTextbookId);
        picker->setSiftTextbookBlock(std::move(block));
        return picker;
    });
    ZVCloudTeachRoad::setComposerFactory([](const ZVSendAccessoryHandOff& handOff) { return new ZVSendAccessoryViewController(handOff); });
    ZVCloudTeachRoad::setMoviePlayerFactory([](const QString& url) {
        auto* player = new ZVMoviePlayerViewController();
        player->setUrl(url);
        return player;
    });
}
