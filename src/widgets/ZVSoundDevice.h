#pragma once
#include <QString>

namespace ui {
class View;
}

// What the sound widgets tell the user on a machine without a sound device, where a player
// would run a silent clock and a recorder would keep a take of silence.
class ZVSoundDevice {
public:
    static const QString& noOutputText();
    // A video's: its picture plays, only its sound cannot.
    static const QString& noVideoSoundText();
    static const QString& noInputText();

    // True when sound can be played; otherwise false after the error toast on the view (the
    // front-most window when none).
    static bool canPlay(ui::View* view = nullptr);
    // The same for recording (a microphone, or the recorder's input setting).
    static bool canRecord(ui::View* view = nullptr);
};
