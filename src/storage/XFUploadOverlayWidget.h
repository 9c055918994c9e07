#pragma once
#include <QPointer>
#include <QWidget>

class XFUploadProgressView;

// Draws an uploader's progress overlay on a plain widget that covers the screen it is shown
// over (so the screen beneath takes no clicks) and follows the overlay's state. It goes away
// with the overlay.
class XFUploadOverlayWidget : public QWidget {
    Q_OBJECT
public:
    XFUploadOverlayWidget(XFUploadProgressView* progress, QWidget* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The screen beneath takes no clicks or scrolls while the upload runs.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void follow();
    QPointer<XFUploadProgressView> m_progress;
};
