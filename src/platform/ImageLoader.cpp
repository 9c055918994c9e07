#include "ImageLoader.h"

#include "Dispatch.h"
#include "ReplyCheck.h"
#include "Sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace platform {

namespace {
constexpr qint64 kDiskLimit = 200LL * 1024 * 1024;
constexpr int kMemoryLimitKB = 64 * 1024;

int costOf(const QImage& image)
{
    return std::max(1, int(image.sizeInBytes() / 1024));
}
} // namespace

ImageLoader& ImageLoader::shared()
{
    static ImageLoader* loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader()
    : m_network(new QNetworkAccessManager(this))
{
    m_memory.setMaxCost(kMemoryLimitKB);
}

// The documents folder moves when a test starts a fresh data folder; the caches follow it, so
// nothing of an earlier data folder is served.
void ImageLoader::ensureStore()
{
    const QString path = Sandbox::documentsPath() + QStringLiteral("/ImageCache");
    if (m_disk && path == m_diskPath)
        return;
    delete m_disk;
    m_memory.clear();
    m_diskPath = path;
    QDir().mkpath(path);
    m_disk = new QNetworkDiskCache(this);
    m_disk->setCacheDirectory(path);
    m_disk->setMaximumCacheSize(kDiskLimit);
}

QString ImageLoader::diskCachePath()
{
    ensureStore();
    return m_diskPath;
}

QImage ImageLoader::cachedImage(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return {};
    ensureStore();
    if (const QImage* hit = m_memory.object(url))
        return *hit;
    std::unique_ptr<QIODevice> device(m_disk->data(url));
    if (!device)
        return {};
    const QImage image = QImage::fromData(device->readAll());
    if (image.isNull()) {
        m_disk->remove(url);  // bytes that no longer decode are of no use
        return {};
    }
    remember(url, image);
    return image;
}

ImageLoader::Token ImageLoader::loadImage(const QUrl& url, Completion completion)
{
    const QImage cached = cachedImage(url);
    if (!cached.isNull()) {
        if (completion)
            completion(cached, url);
        return 0;
    }
    const bool fetchable = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
                                             || url.isLocalFile());
    if (!fetchable) {
        // Fails like a download would: later, on the main queue, never inside the call.
        const Token token = m_nextToken++;
        const bool first = !m_pending.contains(url);
        m_pending[url].waiters.append({token, std::move(completion)});
        if (first)
            dispatch::main([this, url] { finished(url, nullptr); });
        return token;
    }
    const Token token = m_nextToken++;
    auto it = m_pending.find(url);
    if (it != m_pending.end()) {
        it->waiters.append({token, std::move(completion)});
        return token;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_network->get(request);
    Pending pending;
    pending.reply = reply;
    pending.waiters.append({token, std::move(completion)});
    m_pending.insert(url, pending);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
    return token;
}

void ImageLoader::cancel(Token token)
{
    if (token == 0)
        return;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        auto& waiters = it->waiters;
        for (int i = 0; i < waiters.size(); ++i) {
            if (waiters[i].token != token)
                continue;
            waiters.removeAt(i);
            if (waiters.isEmpty() && it->reply) {
                QNetworkReply* reply = it->reply;
                m_pending.erase(it);
                reply->disconnect(this);
                reply->abort();
                reply->deleteLater();
            }
            return;
        }
    }
}

void ImageLoader::finished(const QUrl& url, QNetworkReply* reply)
{
    auto it = m_pending.find(url);
    if (it == m_pending.end() || (reply && it->reply != reply)) {
        if (reply)
            reply->deleteLater();
        return;
    }
    const QList<Waiter> waiters = it->waiters;
    m_pending.erase(it);

    QImage image;
    if (reply) {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300))) {
            const QByteArray bytes = reply->readAll();
            // Part of a picture may decode (the rest grey): it is no picture to show or keep.
            if (!replyCutShort(*reply, bytes.size()))
                image = QImage::fromData(bytes);
            if (!image.isNull()) {
                ensureStore();
                remember(url, image);
                storeOnDisk(url, bytes, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            }
        }
    }
    for (const Waiter& w : waiters) {
        if (w.completion)
            w.completion(image, url);
    }
}

void ImageLoader::remember(const QUrl& url, const QImage& image)
{
    m_memory.insert(url, new QImage(image), costOf(image));
}

void ImageLoader::storeOnDisk(const QUrl& url, const QByteArray& bytes, const QByteArray& contentType)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    meta.setLastModified(now);
    // Pictures at an address do not change; kept a week like the phone's image cache.
    meta.setExpirationDate(now.addDays(7));
    QNetworkCacheMetaData::RawHeaderList headers;
    if (!contentType.isEmpty())
        headers.append({QByteArrayLiteral("Content-Type"), contentType});
    headers.append({QByteArrayLiteral("Content-Length"), QByteArray::number(bytes.size())});
    meta.setRawHeaders(headers);
    QIODevice* device = m_disk->prepare(meta);
    if (!device)
        return;
    if (device->write(bytes) != bytes.size()) {
        m_disk->remove(url);  // drops what was prepared
        return;
    }
    m_disk->insert(device);
    // Qt's cache does not check that the disk took the entry whole: one that fills part-way would
    // keep the picture cut short, a file of no use on a full disk, read later as a broken or
    // half-grey picture. The entry is read back and kept only whole.
    const std::unique_ptr<QIODevice> kept(m_disk->data(url));
    if (!kept || kept->readAll() != bytes)
        m_disk->remove(url);
}

qint64 ImageLoader::diskCacheSize()
{
    ensureStore();
    return m_disk->cacheSize();
}

void ImageLoader::clearDisk(std::function<void()> completion)
{
    ensureStore();
    m_disk->clear();
    if (completion)
        dispatch::main(std::move(completion));
}

void ImageLoader::clearConnections()
{
    m_network->clearConnectionCache();
}

void ImageLoader::clearMemory()
{
    m_memory.clear();
}

} // namespace platform
