#pragma once
#include "XFFileEntity.h"
#include "XFUploadProgressView.h"
#include "ZVError.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The avatar upload: one signed multipart post of the whole picture to the avatar server,
// with the same progress overlay as the block uploader. Lives on the main thread; it removes
// itself (deleteLater) when the upload ends, so callers hold it weakly (QPointer).
class ZVSampleUploadProgressView : public QObject {
    Q_OBJECT
public:
    using Success = std::function<void(const QString& fileKey)>;
    using Failure = std::function<void(const ZVError& error)>;

    explicit ZVSampleUploadProgressView(const QRectF& frame = {}, QObject* parent = nullptr);
    ~ZVSampleUploadProgressView() override;

    // Sends the entity's bytes; returns at once. Exactly one block is called: success with the
    // server's key, or failure after a transport error or kMaxAttempts refused attempts.
    void startWithModel(const std::shared_ptr<XFFileEntity>& model, Success success, Failure failure);
    void setProgress(float progress);
    XFUploadProgressView* progressView();
    QRectF frame() const { return m_frame; }
    // Hides the overlay and lets the view go.
    void removeFromSuperview();

    static QString nowTime();
    static QString md5(const QString& text);
    static QString getMD5SelfData(const QByteArray& bytes);

    static constexpr int kMaxAttempts = 5;
    static constexpr int kTimeoutMs = 600'000;

private:
    void send();
    void fileUploadFinish(QNetworkReply* reply);
    void fileUploadFail(const ZVError& error);

    QRectF m_frame;
    QPointer<XFUploadProgressView> m_progressView;
    std::shared_ptr<XFFileEntity> m_fileModel;
    Success m_success;
    Failure m_failure;
    QNetworkAccessManager* m_manager = nullptr;
    int m_attempts = 0;
    bool m_finished = false;
};
