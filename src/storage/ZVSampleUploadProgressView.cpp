/*
 * Uploads one picture as a signed multipart POST to the avatar server's /icons/SaveIconMobile
 * path, showing upload progress on the cover view's progress bar, and reports the outcome once
 * through the caller's success or failure callback. startWithModel stores the entity and
 * callbacks, resets the attempt count and finished flag, then calls send. Each reply reaches
 * fileUploadFinish. It accepts an answer that names a non-empty FileKey, fails on a transport or
 * HTTP problem, or posts again until kMaxAttempts attempts have been refused. m_finished guards
 * both final paths so only the first outcome reaches a callback, and finish then takes the view
 * off screen.
 */
#include "ZVSampleUploadProgressView.h"
#include "XFUploadClient.h"

#include "ZVConfig.h"
#include "ZVHttpTool.h"

#include <QHttpMultiPart>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Accepts the Status field as the number 1, the string "1" after trimming, or true; a missing
// field or any other type counts as a refusal.
bool accepted(const QJsonObject& answer)
{
    const QJsonValue v = answer.value(QLatin1String("Status"));
    if (v.isDouble())
        return v.toDouble() == 1;
    if (v.isString())
        return v.toString().trimmed() == QLatin1String("1");
    if (v.isBool())
        return v.toBool();
    return false;
}

} // namespace

ZVSampleUploadProgressView::ZVSampleUploadProgressView(const ui::Rect& frame, QWidget* parent)
    : XFUploadCoverView(frame, parent)
{
    // The bar starts empty before any upload begins.
    progressView()->setProgress(0);
}

ZVSampleUploadProgressView::~ZVSampleUploadProgressView() = default;

// These helpers forward to XFUploadClient: md5 hashes the UTF-8 bytes of the text, and
// getMD5SelfData hashes the raw bytes.
QString ZVSampleUploadProgressView::nowTime() { return XFUploadClient::nowTime(); }
QString ZVSampleUploadProgressView::md5(const QString& text) { return XFUploadClient::md5(text.toUtf8()); }
QString ZVSampleUploadProgressView::getMD5SelfData(const QByteArray& bytes) { return XFUploadClient::md5(bytes); }

// Replaces any earlier model and callbacks and resets the counters, so each call begins a fresh
// run of up to kMaxAttempts posts. The network manager is created on the first call, parented to
// the view, and reused by later calls.
void ZVSampleUploadProgressView::startWithModel(const std::shared_ptr<XFFileEntity>& model, Success success, Failure failure)
{
    m_fileModel = model;
    m_success = std::move(success);
    m_failure = std::move(failure);
    m_attempts = 0;
    m_finished = false;
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    send();
}

void ZVSampleUploadProgressView::send()
{
    // Without an entity the failure callback runs at once, before any attempt is counted.
    if (!m_fileModel) {
        fileUploadFail(ZVError{ZVError::File, 0, QStringLiteral("no picture to upload")});
        return;
    }
    // Counted before posting. After the fifth refused reply, fileUploadFinish sees m_attempts
    // equal to kMaxAttempts and stops.
    ++m_attempts;
    const QByteArray bytes = m_fileModel->fileData();
    // The policy is rebuilt on every attempt, so a retry carries a fresh Expiration time and hash.
    // FileType is added only when the entity has one.
    QJsonObject policy{{QStringLiteral("Expiration"), nowTime()},
                       {QStringLiteral("FileSize"), QString::number(m_fileModel->fileSize)},
                       {QStringLiteral("FileHash"), getMD5SelfData(bytes)}};
    if (!m_fileModel->fileType.isEmpty())
        policy.insert(QStringLiteral("FileType"), m_fileModel->fileType);
    QNetworkRequest request{QUrl(ZVConfig::avatarURL() + QStringLiteral("/icons/SaveIconMobile"))};
    // Qt aborts the transfer when no data moves for kTimeoutMs, which is 600 000 ms.
    request.setTransferTimeout(kTimeoutMs);
    QHttpMultiPart* body = XFUploadClient::multipartBody(XFUploadClient::signedFields(policy), QStringLiteral("FileData"), nowTime(), bytes);
    QNetworkReply* reply = m_manager->post(request, body);
    // The multipart body must outlive the post, so it is parented to the reply and goes away when
    // the reply is deleted.
    body->setParent(reply);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // A total of 0 or -1 means the size is not known yet, so the bar is left as is. Sending
        // 512 000 of 2 048 000 bytes shows 0.25.
        if (total > 0)
            setProgress(float(double(sent) / double(total)));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater waits until control returns to the event loop, so the reply stays readable
        // throughout fileUploadFinish.
        reply->deleteLater();
        fileUploadFinish(reply);
    });
}

void ZVSampleUploadProgressView::setProgress(float progress) { progressView()->setProgress(progress); }

void ZVSampleUploadProgressView::fileUploadFinish(QNetworkReply* reply)
{
    // A reply that arrives after the outcome was already reported is ignored.
    if (m_finished)
        return;
    const XFUploadClient::Answer answer = XFUploadClient::readReply(reply);
    if (!answer.delivered) {
        ZVError error;
        // An undelivered answer is classified in this order: a body cut short, then a Qt network
        // error with Qt's code and text, and otherwise a bare HTTP status.
        if (answer.cut) {
            error = ZVHttpTool::cutShortError();
        } else if (reply->error() != QNetworkReply::NoError) {
            error.kind = ZVError::Network;
            error.code = int(reply->error());
            error.description = reply->errorString();
        } else {
            error.kind = ZVError::HTTPStatus;
            error.code = answer.httpStatus;
            error.description = QStringLiteral("HTTP %1").arg(answer.httpStatus);
        }
        fileUploadFail(error);
        return;
    }
    const QJsonValue key = answer.json.value(QLatin1String("FileKey"));
    // Only an acceptance that names the stored picture is one: the caller saves the key.
    if (answer.isJSON && accepted(answer.json) && key.isString() && !key.toString().isEmpty()) {
        // The flag is set before the callback, so nothing the callback triggers can report this
        // upload a second time.
        m_finished = true;
        if (m_success)
            m_success(key.toString());
        finish();
        return;
    }
    // Refused: try again with a fresh policy, but not for ever.
    if (m_attempts >= kMaxAttempts) {
        // After the last refusal, the failure carries the final reply's HTTP status as its code.
        fileUploadFail(ZVError{ZVError::HTTPStatus, answer.httpStatus, QStringLiteral("the avatar server refused the picture")});
        return;
    }
    // The bar returns to zero so the next attempt's progress starts from empty.
    setProgress(0);
    send();
}

void ZVSampleUploadProgressView::fileUploadFail(const ZVError& error)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_failure)
        m_failure(error);
    finish();
}

void ZVSampleUploadProgressView::finish()
{
    // A view inside a parent widget is taken off it. Otherwise lastReleased runs only when
    // retainCount reports zero.
    if (parentWidget())
        removeFromSuperview();   // lets go of it when nothing else holds it
    else if (retainCount() == 0)
        lastReleased();
}
