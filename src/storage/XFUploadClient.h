#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The form posts of the uploaders and their signed policies. An instance sends synchronously
// on the thread that made it (a blocking network manager with its own event loop), so the
// block uploader can run its whole protocol on one background thread.
class XFUploadClient {
public:
    struct Answer {
        bool delivered = false;    // an HTTP answer with a 2xx status arrived whole
        bool cut = false;          // the connection closed part-way through the answer
        int httpStatus = 0;
        QByteArray body;
        bool isJSON = false;
        QJsonObject json;
    };
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    XFUploadClient();
    ~XFUploadClient();

    // URL-encoded fields (ordered by name), UTF-8.
    Answer postForm(const QString& url, const QMap<QString, QString>& fields, int timeoutMs);
    // Multipart form data: the text fields, then the file part (application/octet-stream).
    Answer postMultipart(const QString& url, const QList<QPair<QString, QString>>& fields, const QString& fileField,
                         const QString& fileName, const QByteArray& fileData, int timeoutMs, const Progress& progress = {});

    // "Policy" (the policy as pretty-printed JSON in Base64), "Signature" (MD5 of the Policy
    // text followed by the signing constant) and "Time", in that order.
    static QList<QPair<QString, QString>> signedFields(const QJsonObject& policy);
    // Milliseconds since 1970, without fraction digits.
    static QString nowTime();
    static QString md5(const QByteArray& bytes);
    // Streams the file; a null text when it cannot be read.
    static QString fileMd5(const QString& path);
    // The answer read as JSON, for callers that send on their own.
    static Answer readReply(QNetworkReply* reply);
    // A multipart body for QNetworkAccessManager::post (the caller owns it).
    static QHttpMultiPart* multipartBody(const QList<QPair<QString, QString>>& fields, const QString& fileField,
                                         const QString& fileName, const QByteArray& fileData);

private:
    Answer wait(QNetworkReply* reply, const Progress& progress);
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
