/*
 * Tracks one pending image load per view and slot key in a hidden child object of the view, so
 * cancelling, replacing and destruction follow the view. load cancels the slot's earlier token,
 * then either applies a cached picture at once or shows the placeholder and starts a download. The
 * download's callback applies its result only while the slot still holds the same address. The
 * public setters only choose the slot key and how the picture is applied.
 */
#include "WebImage.h"

#include "Button.h"
#include "ImageLoader.h"
#include "ImageView.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

namespace ui {

namespace {
// The current load of one view and slot (the image, or a button state's image), kept on the
// view itself so that it goes away with it.
class Loads : public QObject {
public:
    using QObject::QObject;
    // A token of 0 marks no pending load; url stays set after the load ends, which imageURL reads.
    struct Entry {
        QString url;
        platform::ImageLoader::Token token = 0;
    };
    QHash<QString, Entry> entries;
    // Destroyed with its parent view, so every load still pending for that view is cancelled.
    ~Loads() override
    {
        for (const Entry& e : std::as_const(entries))
            platform::ImageLoader::shared().cancel(e.token);
    }
    static Loads* of(View* view, bool create)
    {
        // Found by object name among direct children only; create makes one on first need.
        auto* loads = dynamic_cast<Loads*>(view->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        if (!loads && create) {
            loads = new Loads(view);
            loads->setObjectName(name());
        }
        return loads;
    }
    static QString name() { return QStringLiteral("ui.WebImage.loads"); }
    static const Loads* of(const View* view)
    {
        return view ? dynamic_cast<const Loads*>(view->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly)) : nullptr;
    }
};

QUrl toUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed);
    // A text QUrl rejects is percent-encoded, keeping the listed reserved characters, and parsed
    // again.
    if (!url.isValid())
        url = QUrl(QString::fromLatin1(QUrl::toPercentEncoding(trimmed, ":/?&=#%;+,@!$'()*[]~")));
    return url;
}
} // namespace

void WebImage::load(View* view, const QString& key, const QString& url, const std::function<void(const Image&)>& apply,
                    const Image& placeholder, Completion completion)
{
    if (!view)
        return;
    Loads* loads = Loads::of(view, true);
    auto& entry = loads->entries[key];
    // The slot's earlier load is cancelled before the new address replaces it.
    platform::ImageLoader::shared().cancel(entry.token);
    entry = {url, 0};

    auto& loader = platform::ImageLoader::shared();
    const QUrl address = toUrl(url);
    const QImage cached = loader.cachedImage(address);
    if (!cached.isNull()) {
        apply(Image(cached));
        if (completion)
            completion(cached, url);
        return;
    }
    apply(placeholder);
    // The callback may run after the view is gone; the guard and the url check turn a stale result
    // into nothing.
    QPointer<View> guard(view);
    const platform::ImageLoader::Token token
        = loader.loadImage(address, [guard, key, url, apply, completion](const QImage& image, const QUrl&) {
              if (!guard)
                  return;
              Loads* loads = Loads::of(guard, false);
              if (!loads || loads->entries.value(key).url != url)
                  return;   // the view moved on to another address
              // The load is done, so clearing its token keeps cancelCurrentImageLoad and the
              // destructor from cancelling it.
              loads->entries[key].token = 0;
              if (!image.isNull())
                  apply(Image(image));
              if (completion)
                  completion(image, url);
          });
    // Looked up again because apply or the loader may have changed the slot before loadImage
    // returned; the token is kept only while the slot still holds this url.
    if (Loads* again = Loads::of(view, false); again && again->entries.value(key).url == url)
        again->entries[key].token = token;
}

void WebImage::setImageWithURL(ImageView* view, const QString& url, const Image& placeholder, Completion completion)
{
    QPointer<ImageView> target(view);
    load(view, QStringLiteral("image"), url, [target](const Image& image) { if (target) target->setImage(image); },
         placeholder, std::move(completion));
}

void WebImage::setImageWithURL(Button* button, const QString& url, ControlStates state, const Image& placeholder,
                               Completion completion)
{
    QPointer<Button> target(button);
    // Each button state has its own key, so loads for different states never cancel each other.
    load(button, QStringLiteral("image-%1").arg(state), url,
         [target, state](const Image& image) { if (target) target->setImage(image, state); }, placeholder,
         std::move(completion));
}

void WebImage::setBackgroundImageWithURL(Button* button, const QString& url, ControlStates state,
                                         const Image& placeholder, Completion completion)
{
    QPointer<Button> target(button);
    load(button, QStringLiteral("background-%1").arg(state), url,
         [target, state](const Image& image) { if (target) target->setBackgroundImage(image, state); }, placeholder,
         std::move(completion));
}

void WebImage::cancelCurrentImageLoad(View* view)
{
    if (Loads* loads = Loads::of(view, false)) {
        for (auto& e : loads->entries) {
            platform::ImageLoader::shared().cancel(e.token);
            // Clearing the url too makes any late callback fail its check and makes imageURL
            // return a null text.
            e = {};
        }
    }
}

QString WebImage::imageURL(const View* view)
{
    const Loads* loads = Loads::of(view);
    // value() on a missing key yields an empty Entry, whose url is a null text.
    return loads ? loads->entries.value(QStringLiteral("image")).url : QString();
}

} // namespace ui
