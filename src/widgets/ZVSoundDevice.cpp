/*
 * Holds the fixed error texts for missing sound hardware and checks the audio session or the
 * recorder for that hardware. On failure it shows the matching error toast and passes the check's
 * result back.
 */
#include "ZVSoundDevice.h"

#include "AudioRecorder.h"
#include "AudioSession.h"
#include "ZVHUD.h"

const QString& ZVSoundDevice::noOutputText()
{
    static const QString text = QStringLiteral("没有可用的声音设备，无法播放");
    return text;
}

const QString& ZVSoundDevice::noVideoSoundText()
{
    static const QString text = QStringLiteral("没有可用的声音设备，无法播放声音");
    return text;
}

const QString& ZVSoundDevice::noInputText()
{
    static const QString text = QStringLiteral("没有可用的麦克风，无法录音");
    return text;
}

namespace {
// Shows the text as an error toast only when can is false, placed on the view when one is given.
// It returns can unchanged, so callers can test the result directly.
bool tell(bool can, const QString& text, ui::View* view)
{
    if (!can) {
        if (view)
            ZVHUD::showError(text, view);
        else
            ZVHUD::showError(text);
    }
    return can;
}
} // namespace

bool ZVSoundDevice::canPlay(ui::View* view)
{
    return tell(platform::AudioSession::sharedInstance().canPlaySound(), noOutputText(), view);
}

bool ZVSoundDevice::canRecord(ui::View* view)
{
    return tell(platform::AudioRecorder::canRecord(), noInputText(), view);
}
