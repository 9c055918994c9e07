/*
 * Forwards to ui::WebImage, turning the placeholder name into an image through ui::Image::named.
 */
#include "ZVShellImage.h"

#include "Image.h"
#include "ImageView.h"
#include "WebImage.h"

void ZVShellImage::setImageWithURL(ui::ImageView* view, const QString& url, const QString& placeholder)
{
    ui::WebImage::setImageWithURL(view, url, ui::Image::named(placeholder));
}
