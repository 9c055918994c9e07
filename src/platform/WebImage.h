#pragma once
#include "Control.h"
#include "Image.h"

#include <QImage>
#include <QString>
#include <functional>

namespace ui {

class Button;
class ImageView;
class View;

// Remote pictures in image views and buttons, through the platform's image loader: the
// placeholder shows at once (and stays when the address fails), a cached picture replaces it
// inside the call, a downloaded one when it arrives. A view given a new address forgets the
// load of its former one, so a reused cell never shows the picture of an earlier row.
class WebImage {
public:
    // image is null when the load failed.
    using Completion = std::function<void(const QImage& image, const QString& url)>;

    static void setImageWithURL(ImageView* view, const QString& url, const Image& placeholder = {},
                                Completion completion = {});
    static void setImageWithURL(Button* button, const QString& url, ControlStates state,
                                const Image& placeholder = {}, Completion completion = {});
    static void setBackgroundImageWithURL(Button* button, const QString& url, ControlStates state,
                                          const Image& placeholder = {}, Completion completion = {});
    static void cancelCurrentImageLoad(View* view);
    // The address last given to the view, or a null text.
    static QString imageURL(const View* view);

private:
    static void load(View* view, const QString& key, const QString& url, const std::function<void(const Image&)>& apply,
                     const Image& placeholder, Completion completion);
};

} // namespace ui
