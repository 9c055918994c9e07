#pragma once
#include <QObject>
#include <QRectF>
#include <QString>

// The uploaders' progress overlay: a dark rounded box with "上传中...", a whole percentage and
// a count of files ("2/5"). It lives on the main thread and keeps what it shows as plain
// state (texts, fraction, hidden) that a view renders; changed() fires on every change.
class XFUploadProgressView : public QObject {
    Q_OBJECT
public:
    explicit XFUploadProgressView(const QRectF& frame = QRectF(0, 0, kWidth, kHeight), QObject* parent = nullptr);

    // Shown as "100%" above 1, else the whole percent ("%.f%%"). Safe from any thread: the
    // change is made on the main queue.
    void setProgress(double progress);
    // The count, e.g. "2/3". Safe from any thread, like setProgress.
    void setCountText(const QString& text);
    void setHidden(bool hidden);

    QString titleText() const { return QStringLiteral("上传中..."); }
    QString progressText() const { return m_progressText; }
    QString countText() const { return m_countText; }
    // The last fraction given (for a bar); the text is what the overlay shows.
    double progressFraction() const { return m_fraction; }
    bool isHidden() const { return m_hidden; }
    QRectF frame() const { return m_frame; }

    // Box and label geometry, in points, within the box.
    static constexpr double kWidth = 125;
    static constexpr double kHeight = 98;
    static constexpr double kCornerRadius = 8;
    static constexpr double kBackgroundAlpha = 0.8;
    static QRectF titleFrame() { return {0, 50, 80, 25}; }
    static QRectF progressFrame() { return {0, 25, 125, 25}; }
    static QRectF countFrame() { return {80, 50, 45, 25}; }

    // The text a fraction shows as.
    static QString textForProgress(double progress);

signals:
    void changed();

private:
    void applyProgress(double progress);
    void applyCount(const QString& text);

    QRectF m_frame;
    QString m_progressText = QStringLiteral("0%");
    QString m_countText = QStringLiteral("1/1");
    double m_fraction = 0;
    bool m_hidden = false;
};
