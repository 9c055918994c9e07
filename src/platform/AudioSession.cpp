#include "AudioSession.h"

#include "MediaBackend.h"
#include "Scheduler.h"

namespace platform {

AudioSession& AudioSession::sharedInstance()
{
    static AudioSession* session = new AudioSession;
    return *session;
}

AudioSession::AudioSession() { chooseMediaBackend(); }

void AudioSession::chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void AudioSession::setCategory(Category category)
{
    const Route before = currentRoute();
    m_category = category;
    changed(before);
}

void AudioSession::overrideOutputAudioPort(bool speaker)
{
    const Route before = currentRoute();
    m_speaker = speaker;
    changed(before);
}

void AudioSession::changed(Route before)
{
    if (currentRoute() != before)
        emit routeChanged(currentRoute());
}

bool AudioSession::hasAudioOutput() const
{
    return !Scheduler::shared().isVirtual() && MediaBackend::shared().hasAudioOutput();
}

bool AudioSession::hasAudioInput() const
{
    return !Scheduler::shared().isVirtual() && MediaBackend::shared().hasAudioInput();
}

void AudioSession::resetForTesting()
{
    m_category = SoloAmbient;
    m_active = false;
    m_speaker = false;
}

} // namespace platform
