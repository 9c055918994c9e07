#include "ZVEnglishWordAudio.h"

#include "View.h"
#include "ZVAudioPlayer.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVHUD.h"

#include <QPointer>

void ZVEnglishWordAudio::play(const QString& url, ui::View* view)
{
    if (!ZVCloudLearnHTTPTool::isEnglishFileAddress(url)) {
        ZVHUD::showError(QString::fromUtf8(kNoAudioText), view);
        return;
    }
    const QPointer<ui::View> teller(view);
    ZVCloudLearnHTTPTool::downLoadEnglishWord(
        url, [](const QString& path) { ZVAudioPlayer::audioPlayer()->startPlay(path, {}, [] {}); },
        [teller](const ZVError& error) {
            // A file the phone could not write is a full disk; anything else did not come from
            // the school.
            ZVHUD::showError(error.kind == ZVError::File ? QString::fromUtf8(kNoRoomText) : QString::fromUtf8(kNetworkText), teller);
        });
}
