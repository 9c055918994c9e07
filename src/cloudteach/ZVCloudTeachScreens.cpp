#include "ZVCloudTeachScreens.h"

#include "ZVCloudTeachRoad.h"
#include "ZVCloudTeachViewController.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSendAccessoryViewController.h"

void registerCloudTeachScreens()
{
    // Each screen of this folder that something names by class is registered here as it
    // lands; until then a menu row naming it opens the shell's placeholder under its title.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVCloudTeachViewController"), ZVScreenRegistry::plain<ZVCloudTeachViewController>());
    ZVCloudTeachRoad::setComposerFactory([](const ZVSendAccessoryHandOff& handOff) { return new ZVSendAccessoryViewController(handOff); });
    ZVCloudTeachRoad::setMoviePlayerFactory([](const QString& url) {
        auto* player = new ZVMoviePlayerViewController();
        player->setUrl(url);
        return player;
    });
}
