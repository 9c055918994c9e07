#pragma once
#include <QObject>

namespace platform {

// The phone's audio session, shared by the process: a category, active or not, and where the
// sound goes. The desktop has one loudspeaker, so the route is only remembered: tests (and the
// players) read it, nothing else changes.
class AudioSession : public QObject {
    Q_OBJECT
public:
    enum Category { SoloAmbient, Ambient, Playback, Record, PlayAndRecord };
    enum Route { Speaker, Receiver };  // the loudspeaker, the earpiece

    static AudioSession& sharedInstance();

    void setCategory(Category category);
    Category category() const { return m_category; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    // true sends play-and-record sound to the loudspeaker; false removes the override.
    void overrideOutputAudioPort(bool speaker);
    bool isSpeakerOverridden() const { return m_speaker; }
    // Play-and-record without the override plays through the earpiece, as on the phone.
    Route currentRoute() const { return m_category == PlayAndRecord && !m_speaker ? Receiver : Speaker; }

    // Whether sound really reaches a device and a microphone really records: never under the
    // virtual clock (tests), and only where Qt finds a device.
    bool hasAudioOutput() const;
    bool hasAudioInput() const;

    // Whether sound can be played and recorded at all. A machine without a device cannot: its
    // players and recorders fail at once rather than run a clock nobody hears. Under the virtual
    // clock sound plays and records without a device, unless a test took the devices away.
    bool canPlaySound() const;
    bool canRecordSound() const;
    void setDevicesForTesting(bool output, bool input);

    // Qt Multimedia's FFmpeg backend, unless the environment chose one: Debian's GStreamer
    // has no MPEG-4 decoder without extra plug-ins. Called before the first media object.
    static void chooseMediaBackend();

    void resetForTesting();

signals:
    void routeChanged(platform::AudioSession::Route route);

private:
    AudioSession();
    void changed(Route before);
    Category m_category = SoloAmbient;
    bool m_active = false;
    bool m_speaker = false;
    bool m_testOutput = true;
    bool m_testInput = true;
};

} // namespace platform
