#pragma once
#include <QString>

class ZVAudioPlayController;
class ZVAuidoPlayView;

// The play button of a row that carries a recording or a voice note: one player serves the
// whole list and knows its row under "index".
class ZVRowAudio {
public:
    // Stops the player when it plays that row, else plays url in the row's strip.
    static void toggle(ZVAudioPlayController* player, ZVAuidoPlayView* strip, qint64 row, const QString& url);
};
