/*
 * Resolves each server address and shared secret from a test override first, then the environment,
 * then the build's default. An address comes from the override map if set, else from the trimmed
 * environment variable when it parses as an http or https URL with a host, else from the local
 * development base, with trailing slashes stripped. Secrets come only from the environment and
 * must be exactly 16 bytes. One mutex guards both the override map and the set of settings already
 * warned about.
 */
#include "ZVConfig.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUrl>

namespace {

// Held while the override map or the warned set is read or written; warnOnce does not lock and
// relies on its caller holding it.
QMutex g_mutex;
QHash<QString, QString>& overrides()
{
    // Keys are environment variable names. An entry here wins over the environment even when its
    // value is empty, and it is returned as stored, without the address check.
    static QHash<QString, QString> map;
    return map;
}

QString defaultBase() { return QStringLiteral("http://127.0.0.1:%1").arg(ZVConfig::kDevServerPort); }

// Said once per setting, so that a typing slip in the environment is seen without flooding the
// log on every request. The value itself is not repeated: an address may carry credentials.
void warnOnce(const char* env, const QString& what)
{
    static QSet<QByteArray> warned;
    if (warned.contains(env))
        return;
    warned.insert(env);
    qWarning("%s %s", env, qPrintable(what));
}

bool isServerAddress(const QString& value)
{
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString setting(const char* env, const QString& fallback)
{
    QMutexLocker lock(&g_mutex);
    const auto it = overrides().constFind(QLatin1String(env));
    if (it != overrides().constEnd())
        return *it;
    QString value = qEnvironmentVariable(env).trimmed();
    // An unset or whitespace-only variable falls back quietly; only a non-empty value that is not
    // an address is warned about.
    if (!value.isEmpty() && !isServerAddress(value)) {
        warnOnce(env, QStringLiteral("is not an http or https address; using %1").arg(fallback));
        value.clear();
    }
    if (value.isEmpty())
        value = fallback;
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

// A setting that is not an address: the override, else the environment's text as it is.
QString plainSetting(const char* env)
{
    QMutexLocker lock(&g_mutex);
    const auto it = overrides().constFind(QLatin1String(env));
    // Unlike setting(), nothing is checked or stripped here, and an unset variable gives an empty
    // string.
    return it != overrides().constEnd() ? *it : qEnvironmentVariable(env).trimmed();
}

QByteArray secret(const char* env, const char* fallback)
{
    // The bytes are taken raw, untrimmed, and the length is counted in bytes, not characters.
    const QByteArray value = qgetenv(env);
    // A key of the wrong length cannot work with the server; keep the build's value instead.
    if (value.size() == 16)
        return value;
    // An unset variable keeps the default without a word; only one set to the wrong length warns,
    // once.
    if (!value.isEmpty()) {
        QMutexLocker lock(&g_mutex);
        warnOnce(env, QStringLiteral("is not 16 characters long; using the build's value"));
    }
    return QByteArray(fallback);
}

void setOverride(const char* env, const QString& url)
{
    QMutexLocker lock(&g_mutex);
    // Only trailing slashes are removed; the value is stored without any address check.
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
QStringList ZVConfig::fileHosts()
{
    QString joined = plainSetting("ZARVO_FILE_HOSTS");
    if (joined.isEmpty()) {
        const QUrl file(fileURL());
        joined = file.port() < 0 ? file.host() : QStringLiteral("%1:%2").arg(file.host()).arg(file.port());
    }
    QStringList hosts;
    for (const QString& part : joined.split(u',', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            hosts.append(part.trimmed().toLower());
    return hosts;
}

QString ZVConfig::helpURL() { return setting("ZARVO_HELP_URL", defaultBase()); }
QString ZVConfig::webSiteURL() { return setting("ZARVO_WEB_URL", defaultBase()); }
QByteArray ZVConfig::requestKey() { return secret("ZARVO_REQUEST_KEY", kDefaultRequestKey); }
QByteArray ZVConfig::requestIV() { return secret("ZARVO_REQUEST_IV", kDefaultRequestIV); }
QByteArray ZVConfig::uploadSecret() { return secret("ZARVO_UPLOAD_SECRET", kDefaultUploadSecret); }

void ZVConfig::setOpenApiURL(const QString& url) { setOverride("ZARVO_OPENAPI_URL", url); }
void ZVConfig::setUploadURL(const QString& url) { setOverride("ZARVO_UPLOAD_URL", url); }
void ZVConfig::setAvatarURL(const QString& url) { setOverride("ZARVO_AVATAR_URL", url); }
void ZVConfig::setFileURL(const QString& url) { setOverride("ZARVO_FILE_URL", url); }
void ZVConfig::setHelpURL(const QString& url) { setOverride("ZARVO_HELP_URL", url); }
void ZVConfig::setWebSiteURL(const QString& url) { setOverride("ZARVO_WEB_URL", url); }

void ZVConfig::setFileHosts(const QStringList& hosts) { setOverride("ZARVO_FILE_HOSTS", hosts.join(u',')); }

void ZVConfig::setAllURLs(const QString& base)
{
    setOpenApiURL(base);
    setUploadURL(base);
    setAvatarURL(base);
    setFileURL(base);
    setHelpURL(base);
    setWebSiteURL(base);
}
