/*
 * Sends the uploaders' form posts and waits for each answer in place. postForm and postMultipart
 * build a request with a transfer timeout and pass the reply to wait. wait runs a local event loop
 * until the reply finishes, then readReply turns it into an Answer and the reply is deleted. The
 * instance owns its network manager, which lives as long as the instance does. The static helpers
 * supply the signed policy fields and the MD5 hashes that the upload protocol sends.
 */
#include "XFUploadClient.h"

#include "NSStringPassword.h"
#include "ReplyCheck.h"
#include "ZVCommonMethod.h"
#include "ZVConfig.h"
#include "ZVHttpTool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

XFUploadClient::XFUploadClient()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
}

XFUploadClient::~XFUploadClient() = default;

QString XFUploadClient::nowTime() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

QString XFUploadClient::md5(const QByteArray& bytes) { return NSStringPassword::md5(bytes); }

QString XFUploadClient::fileMd5(const QString& path)
{
    // A file that cannot be opened, or whose read fails part-way, gives a null text rather than
    // the hash of what was read so far.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&f))
        return {};
    // Lowercase hex of the 16-byte digest: 32 characters.
    return QString::fromLatin1(hash.result().toHex());
}

QList<QPair<QString, QString>> XFUploadClient::signedFields(const QJsonObject& policy)
{
    // The signature is taken over this Base64 text, not over the JSON bytes, so both fields must
    // come from this one value.
    const QString encoded = QString::fromLatin1(ZVCommonMethod::dataWithDictionary(policy).toBase64());
    const QString signature = md5(encoded.toUtf8() + ZVConfig::uploadSecret());
    return {{QStringLiteral("Policy"), encoded}, {QStringLiteral("Signature"), signature}, {QStringLiteral("Time"), nowTime()}};
}

XFUploadClient::Answer XFUploadClient::readReply(QNetworkReply* reply)
{
    Answer a;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 when no HTTP answer came at all, as when the host could not be reached or the transfer
    // timed out.
    a.httpStatus = status.isValid() ? status.toInt() : 0;
    a.body = reply->readAll();
    // A short body is only looked for when Qt saw no error; a reply with an error is already not
    // delivered.
    a.cut = reply->error() == QNetworkReply::NoError && platform::replyCutShort(*reply, a.body.size());
    // A 2xx answer that was cut short is not delivered, so its partial body is never parsed as
    // JSON.
    a.delivered = reply->error() == QNetworkReply::NoError && !a.cut && a.httpStatus >= 200 && a.httpStatus <= 299;
    if (a.delivered) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(a.body, &error);
        // Only a JSON object counts; an array or a scalar leaves isJSON false and json empty.
        a.isJSON = error.error == QJsonParseError::NoError && doc.isObject();
        if (a.isJSON)
            a.json = doc.object();
    }
    return a;
}

XFUploadClient::Answer XFUploadClient::postForm(const QString& url, const QMap<QString, QString>& fields, int timeoutMs)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // The post is aborted once no bytes have moved for this long; it is not a limit on the whole
    // post.
    request.setTransferTimeout(timeoutMs);
    return wait(m_manager->post(request, ZVHttpTool::formBody(fields)), {});
}

QHttpMultiPart* XFUploadClient::multipartBody(const QList<QPair<QString, QString>>& fields, const QString& fileField,
                                              const QString& fileName, const QByteArray& fileData)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multi->append(part);
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(fileField, fileName));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    file.setBody(fileData);
    multi->append(file);
    return multi;
}

XFUploadClient::Answer XFUploadClient::postMultipart(const QString& url, const QList<QPair<QString, QString>>& fields,
                                                     const QString& fileField, const QString& fileName, const QByteArray& fileData,
                                                     int timeoutMs, const Progress& progress)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QHttpMultiPart* multi = multipartBody(fields, fileField, fileName, fileData);
    QNetworkReply* reply = m_manager->post(request, multi);
    // Parenting the body to the reply frees it when wait deletes the reply; the body must outlive
    // the send, so it cannot be freed here.
    multi->setParent(reply);
    return wait(reply, progress);
}

XFUploadClient::Answer XFUploadClient::wait(QNetworkReply* reply, const Progress& progress)
{
    QEventLoop loop;
    // A reply that is still running when checked below can only end the loop through this signal.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (progress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&progress](qint64 sent, qint64 total) { progress(sent, total); });
    // A reply that has already finished has emitted finished, and entering the loop then would
    // never return.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    Answer a = readReply(reply);
    delete reply;
    return a;
}
