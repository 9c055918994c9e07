#pragma once
#include "View.h"

namespace ui {
class Button;
} // namespace ui

// The voice area of a hand-in: the button that opens the recorder; the recording's player is
// laid over it.
class ZVUpdateVoiceView : public ui::View {
    Q_OBJECT
public:
    explicit ZVUpdateVoiceView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Button* voiceButton() const { return m_voiceButton; }

private:
    ui::Button* m_voiceButton = nullptr;
};
