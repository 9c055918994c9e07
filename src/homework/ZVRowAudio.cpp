/*
 * Without a player nothing happens; a player already on this row gets play(), otherwise it loads
 * url into strip and records row under "index".
 */
#include "ZVRowAudio.h"

#include "ZVAudioPlayController.h"

void ZVRowAudio::toggle(ZVAudioPlayController* player, ZVAuidoPlayView* strip, qint64 row, const QString& url)
{
    if (!player)
        return;
    if (player->isPlayingWithIndex(row)) {
        player->play();
        return;
    }
    player->playWithURL(url, strip);
    player->setUserInfo({{QStringLiteral("index"), row}});
}
