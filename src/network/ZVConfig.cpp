#include "ZVConfig.h"

#include <QMutex>
#include <QHash>

namespace {

QMutex g_mutex;
QHash<QString, QString>& overrides()
{
    static QHash<QString, QString> map;
    return map;
}

QString defaultBase() { return QStringLiteral("http://127.0.0.1:%1").arg(ZVConfig::kDevServerPort); }

QString setting(const char* env, const QString& fallback)
{
    {
        QMutexLocker lock(&g_mutex);
        const auto it = overrides().constFind(QLatin1String(env));
        if (it != overrides().constEnd())
            return *it;
    }
    QString value = qEnvironmentVariable(env);
    if (value.isEmpty())
        value = fallback;
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QByteArray secret(const char* env, const char* fallback)
{
    const QByteArray value = qgetenv(env);
    // A key of the wrong length cannot work with the server; keep the build's value instead.
    return value.size() == 16 ? value : QByteArray(fallback);
}

void setOverride(const char* env, const QString& url)
{
    QMutexLocker lock(&g_mutex);
    QString value = url;
    while (value.endsWith(u'/'))
        value.chop(1);
    overrides().insert(QLatin1String(env), value);
}

} // namespace

QString ZVConfig::openApiURL() { return setting("ZARVO_OPENAPI_URL", defaultBase()); }
QString ZVConfig::uploadURL() { return setting("ZARVO_UPLOAD_URL", defaultBase()); }
QString ZVConfig::avatarURL() { return setting("ZARVO_AVATAR_URL", defaultBase()); }
QString ZVConfig::fileURL() { return setting("ZARVO_FILE_URL", defaultBase()); }
QByteArray ZVConfig::requestKey() { return secret("ZARVO_REQUEST_KEY", kDefaultRequestKey); }
QByteArray ZVConfig::requestIV() { return secret("ZARVO_REQUEST_IV", kDefaultRequestIV); }
QByteArray ZVConfig::uploadSecret() { return secret("ZARVO_UPLOAD_SECRET", kDefaultUploadSecret); }

void ZVConfig::setOpenApiURL(const QString& url) { setOverride("ZARVO_OPENAPI_URL", url); }
void ZVConfig::setUploadURL(const QString& url) { setOverride("ZARVO_UPLOAD_URL", url); }
void ZVConfig::setAvatarURL(const QString& url) { setOverride("ZARVO_AVATAR_URL", url); }
void ZVConfig::setFileURL(const QString& url) { setOverride("ZARVO_FILE_URL", url); }

void ZVConfig::setAllURLs(const QString& base)
{
    setOpenApiURL(base);
    setUploadURL(base);
    setAvatarURL(base);
    setFileURL(base);
}
