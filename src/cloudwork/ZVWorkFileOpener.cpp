/*
 * Opens a homework attachment from a given screen according to its type code. Types "5" and "4"
 * are media: once their address passes isPlayableURL, they are presented modally in the sound or
 * movie player. Any other type is pushed as a document page onto the screen's navigation stack.
 */
#include "ZVWorkFileOpener.h"

#include "NavigationController.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVHUD.h"
#include "ZVHandInFiles.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVSoundPlayerViewController.h"
#include "ZVWorkFormat.h"

bool ZVWorkFileOpener::isPlayableURL(const QString& url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

void ZVWorkFileOpener::open(ui::ViewController* from, const QString& url, const QString& fileName, const QString& fileType)
{
    if (!from || ZVWorkFormat::isBlank(fileType))
        return;
    if (fileType == u"5" || fileType == u"4") {
        if (!isPlayableURL(url)) {
            ZVHUD::showError(QStringLiteral("播放链接无效"));
            return;
        }
        if (fileType == u"5") {
            auto* sound = new ZVSoundPlayerViewController();
            sound->setUrl(url);
            // The sound player is wrapped in its own navigation controller before presenting; the
            // movie player is presented bare.
            from->presentViewController(new ui::NavigationController(sound), true);
        } else {
            auto* movie = new ZVMoviePlayerViewController();
            movie->setUrl(url);
            from->presentViewController(movie, true);
        }
        return;
    }
    ui::NavigationController* nav = from->navigationController();
    // A document needs a stack to push onto, so a screen shown without a navigation controller
    // opens nothing.
    if (url.isEmpty() || !nav)
        return;
    auto* web = new ZVCloudWorkWebViewController();
    web->setUrlStr(url);
    // The page title comes from ZVHandInFiles, built from both the file name and its type.
    web->setFileName(ZVHandInFiles::titleOfFile(fileName, fileType));
    nav->pushViewController(web, true);
}
