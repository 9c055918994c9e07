#pragma once
#include "XFFileEntity.h"
#include "XFUploadCoverView.h"
#include "ZVError.h"

#include <QPointer>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The avatar upload: one signed multipart post of the whole picture to the avatar server,
// with the same progress overlay as the block uploader, on a clear view that covers the
// caller's screen and takes its touches meanwhile. Lives on the main thread; it removes itself
// from its superview (and goes away) when the upload ends, so callers hold it weakly (QPointer).
class ZVSampleUploadProgressView : public XFUploadCoverView {
    Q_OBJECT
public:
    using Success = std::function<void(const QString& fileKey)>;
    using Failure = std::function<void(const ZVError& error)>;

    explicit ZVSampleUploadProgressView(const ui::Rect& frame = {}, QWidget* parent = nullptr);
    ~ZVSampleUploadProgressView() override;

    // Sends the entity's bytes; returns at once. Exactly one block is called: success with the
    // server's key, or failure after a transport error or kMaxAttempts refused attempts.
    void startWithModel(const std::shared_ptr<XFFileEntity>& model, Success success, Failure failure);
    void setProgress(float progress);

    static QString nowTime();
    static QString md5(const QString& text);
    static QString getMD5SelfData(const QByteArray& bytes);

    static constexpr int kMaxAttempts = 5;
    static constexpr int kTimeoutMs = 600'000;

private:
    void send();
    void fileUploadFinish(QNetworkReply* reply);
    void fileUploadFail(const ZVError& error);
    // Leaves the screen and lets the view go, also when it was never put on one.
    void finish();

    std::shared_ptr<XFFileEntity> m_fileModel;
    Success m_success;
    Failure m_failure;
    QNetworkAccessManager* m_manager = nullptr;
    int m_attempts = 0;
    bool m_finished = false;
};
