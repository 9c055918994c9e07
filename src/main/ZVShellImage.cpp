#include "ZVShellImage.h"

#include "Image.h"
#include "ImageView.h"

#if __has_include("WebImage.h")
#include "WebImage.h"

void ZVShellImage::setImageWithURL(ui::ImageView* view, const QString& url, const QString& placeholder)
{
    ui::WebImage::setImageWithURL(view, url, ui::Image::named(placeholder));
}
#else
#include "ImageLoader.h"

#include <QPointer>

void ZVShellImage::setImageWithURL(ui::ImageView* view, const QString& url, const QString& placeholder)
{
    view->setImage(ui::Image::named(placeholder));
    view->setProperty("zvImageURL", url);
    if (url.isEmpty())
        return;
    QPointer<ui::ImageView> guard(view);
    platform::ImageLoader::shared().loadImage(QUrl(url), [guard, url](const QImage& image, const QUrl&) {
        if (guard && !image.isNull() && guard->property("zvImageURL").toString() == url)
            guard->setImage(ui::Image(image, 2.0));
    });
}
#endif
