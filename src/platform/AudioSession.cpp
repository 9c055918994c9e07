/*
 * Holds one audio session for the whole process, and derives its route from the category and the
 * speaker override. Each setter reads the route first, changes its field, and then changed() emits
 * routeChanged only if the derived route now differs. The device queries ask the Scheduler whether
 * the virtual clock runs, then answer from the test flags or from the MediaBackend.
 */
#include "AudioSession.h"

#include "MediaBackend.h"
#include "Scheduler.h"

namespace platform {

AudioSession& AudioSession::sharedInstance()
{
    // Made on the first call and never deleted.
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
    // Example: from PlayAndRecord without the override (Receiver), setting Playback gives Speaker,
    // so routeChanged(Speaker) fires.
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

bool AudioSession::canPlaySound() const
{
    return Scheduler::shared().isVirtual() ? m_testOutput : MediaBackend::shared().hasAudioOutput();
}

bool AudioSession::canRecordSound() const
{
    return Scheduler::shared().isVirtual() ? m_testInput : MediaBackend::shared().hasAudioInput();
}

void AudioSession::setDevicesForTesting(bool output, bool input)
{
    m_testOutput = output;
    m_testInput = input;
}

void AudioSession::resetForTesting()
{
    m_category = SoloAmbient;
    m_active = false;
    m_speaker = false;
    m_testOutput = true;
    m_testInput = true;
}

} // namespace platform
