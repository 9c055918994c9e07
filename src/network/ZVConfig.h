#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Server addresses and the secrets shared with the server. Each is a setting: the build's
// default value, overridden by the environment. The key, vector and signing constant are
// never logged or shown.
class ZVConfig {
public:
    static QString openApiURL();   // ZARVO_OPENAPI_URL, "http://host[:port]" without a trailing "/"
    static QString uploadURL();    // ZARVO_UPLOAD_URL
    static QString avatarURL();    // ZARVO_AVATAR_URL
    static QString fileURL();      // ZARVO_FILE_URL
    // ZARVO_FILE_HOSTS: where the document view may load from, "host" or "host:port" separated
    // by commas; by default the host of fileURL().
    static QStringList fileHosts();
    static QString helpURL();      // ZARVO_HELP_URL, the service and privacy documents
    static QString webSiteURL();   // ZARVO_WEB_URL, the product's mobile web site
    static QByteArray requestKey();   // ZARVO_REQUEST_KEY, 16 ASCII characters
    static QByteArray requestIV();    // ZARVO_REQUEST_IV, 16 ASCII characters
    static QByteArray uploadSecret(); // ZARVO_UPLOAD_SECRET, 16 ASCII characters

    // The port the local server listens on when no address is configured.
    static constexpr int kDevServerPort = 8260;
    static constexpr const char* kDefaultRequestKey = "Zv2016OpenApiKey";
    static constexpr const char* kDefaultRequestIV = "Zv2016OpenApiIv0";
    static constexpr const char* kDefaultUploadSecret = "ZvUploadSign2016";

    // Tests point the client at an in-process server.
    static void setOpenApiURL(const QString& url);
    static void setUploadURL(const QString& url);
    static void setAvatarURL(const QString& url);
    static void setFileURL(const QString& url);
    static void setFileHosts(const QStringList& hosts);
    static void setHelpURL(const QString& url);
    static void setWebSiteURL(const QString& url);
    // Points every address at one server (the local server serves them all).
    static void setAllURLs(const QString& base);
};
