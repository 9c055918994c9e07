#pragma once
#include <QString>

namespace ui {
class View;
}

// The reference audio of a word, played on a tap of its horn: from the phone when it is stored,
// else fetched first. A lesson counts as stored with a few of its recordings missing, so the tap
// is where the user learns that one cannot be had, and why.
class ZVEnglishWordAudio {
public:
    static constexpr const char* kNoAudioText = "该单词暂无读音";
    static constexpr const char* kNoRoomText = "手机存储空间不足，读音无法保存";
    static constexpr const char* kNetworkText = "网络异常";

    // Plays the recording of that address through the word player; `view` shows why it cannot
    // (nullptr, or a view whose screen has gone: the front-most window).
    static void play(const QString& url, ui::View* view);
};
