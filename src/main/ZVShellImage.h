#pragma once
#include <QString>

namespace ui {
class ImageView;
}

// Remote pictures of the shell's rows and header: the named placeholder at once, the picture
// when it has loaded (a reused row forgets the load of its former address).
namespace ZVShellImage {
void setImageWithURL(ui::ImageView* view, const QString& url, const QString& placeholder);
}
