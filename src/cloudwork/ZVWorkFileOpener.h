#pragma once
#include <QString>

namespace ui {
class ViewController;
} // namespace ui

// How the homework screens of students open an attachment, by its file type: audio ("5") in the
// sound player and video ("4") in the movie player, both presented; anything else, pictures
// included, pushed in the document view.
class ZVWorkFileOpener {
public:
    // Media addresses the players take: plain and secure web addresses alike.
    static bool isPlayableURL(const QString& url);
    // An empty type opens nothing, nor does a document without an address; a media file whose
    // address the players do not take shows "播放链接无效".
    static void open(ui::ViewController* from, const QString& url, const QString& fileName, const QString& fileType);
};
