#pragma once
#include "XFUploadProgressView.h"

#include <QPointer>

// The clear view both uploaders lay over the caller's screen: it takes every touch, so the
// screen beneath takes none, and keeps the progress overlay in its middle.
class XFUploadCoverView : public ui::View {
    Q_OBJECT
public:
    // Covers the front-most window, in front of everything in it.
    void showInFrontWindow();
    // Made on first use.
    XFUploadProgressView* progressView();

    void layoutSubviews() override;
    bool touchesBegan(ui::Point p) override;

protected:
    explicit XFUploadCoverView(const ui::Rect& frame = {}, QWidget* parent = nullptr);
    // The overlay if it was made already, without making it.
    XFUploadProgressView* existingProgressView() const { return m_progressView; }

private:
    QPointer<XFUploadProgressView> m_progressView;
};
