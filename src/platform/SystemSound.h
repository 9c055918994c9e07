#pragma once
#include <QList>

namespace platform {

// The phone's short system sounds and its vibration. On the desktop a sound is the system
// beep and a vibration a short shake of the front-most window; every call is remembered.
class SystemSound {
public:
    // The sound id that vibrates instead of playing a sound.
    static constexpr unsigned kVibrate = 4095;

    static void playSystemSound(unsigned soundId);
    // Every id played, oldest first.
    static QList<unsigned> played();
    static void resetForTesting();
};

} // namespace platform
