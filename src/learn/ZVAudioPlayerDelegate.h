#pragma once

class ZVAudioPlayer;

// Told the length of each sound the shared word player starts; optional.
class ZVAudioPlayerDelegate {
public:
    virtual ~ZVAudioPlayerDelegate() = default;
    virtual void audioPlayer(ZVAudioPlayer*, double /*duration*/) {}
};
