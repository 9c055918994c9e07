#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace platform {

// Fetches remote pictures and keeps them: decoded in memory, as downloaded bytes in a disk cache
// under the documents folder. A picture that is cached is handed back at once, without a
// request; concurrent requests for one address share one download. Main thread only.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // image is null when the address could not be loaded or did not hold a picture.
    using Completion = std::function<void(const QImage& image, const QUrl& url)>;
    using Token = quint64;

    static ImageLoader& shared();

    // The cached picture of the address (memory first, then disk), or a null image.
    QImage cachedImage(const QUrl& url);
    // Calls completion once: at once (inside this call) when the picture is cached, else when the
    // download ends. Returns a token for cancel(), or 0 when it already completed.
    Token loadImage(const QUrl& url, Completion completion);
    // The completion of that token will not run; a download nobody waits for any more stops.
    void cancel(Token token);
    bool isLoading(const QUrl& url) const { return m_pending.contains(url); }

    // Bytes held by the disk cache (the settings screen shows its cache size from files).
    qint64 diskCacheSize();
    // Empties the disk cache; completion (optional) runs on the main queue afterwards.
    void clearDisk(std::function<void()> completion = {});
    void clearMemory();
    // Where the disk cache lies.
    QString diskCachePath();
    // Closes idle connections (before a server the pictures came from goes away).
    void clearConnections();

private:
    ImageLoader();
    struct Waiter {
        Token token;
        Completion completion;
    };
    struct Pending {
        QPointer<QNetworkReply> reply;
        QList<Waiter> waiters;
    };
    void ensureStore();
    void finished(const QUrl& url, QNetworkReply* reply);
    void remember(const QUrl& url, const QImage& image);
    void storeOnDisk(const QUrl& url, const QByteArray& bytes, const QByteArray& contentType);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkDiskCache* m_disk = nullptr;
    QString m_diskPath;
    QCache<QUrl, QImage> m_memory;
    QHash<QUrl, Pending> m_pending;
    Token m_nextToken = 1;
};

} // namespace platform
