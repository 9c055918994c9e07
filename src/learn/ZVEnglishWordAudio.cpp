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
            // A file the phone could not write is a full disk; an address the school does not
            // have is a word without a recording, which no other try would fetch; anything else
            // did not come from the school.
            const char* why = error.kind == ZVError::File ? kNoRoomText
                              : error.kind == ZVError::HTTPStatus && error.code == 404 ? kNoAudioText
                                                                                          : kNetworkText;
            ZVHUD::showError(QString::fromUtf8(why), teller);
        });
}
