#pragma once
#include "Label.h"
#include "View.h"

#include <QString>

// The uploaders' progress overlay: a dark rounded box with "上传中...", a whole percentage and
// a count of files ("2/5"). Once every byte of the file is on its way ("100%"), the caption says
// what is still awaited, the server's word that it has the file ("等待确认..."), which on a slow
// network takes long and would otherwise look stuck. A view of the main thread; the setters may
// be called from any thread and make their change on the main queue.
class XFUploadProgressView : public ui::View {
    Q_OBJECT
public:
    explicit XFUploadProgressView(const ui::Rect& frame = {0, 0, kWidth, kHeight}, QWidget* parent = nullptr);

    // Shown as "100%" above 1, else the whole percent ("%.f%%").
    void setProgress(double progress);
    // The count, e.g. "2/3".
    void setCountText(const QString& text);

    ui::Label* countLabel() const { return m_countLabel; }
    ui::Label* progressLabel() const { return m_progressLabel; }
    ui::Label* captionLabel() const { return m_captionLabel; }
    QString captionText() const { return m_captionLabel->text(); }
    QString progressText() const { return m_progressLabel->text(); }
    QString countText() const { return m_countLabel->text(); }
    // The last fraction given; the label shows it as a whole percent.
    double progressFraction() const { return m_fraction; }

    static constexpr double kWidth = 125;
    static constexpr double kHeight = 98;
    static constexpr double kCornerRadius = 8;
    static constexpr double kBackgroundAlpha = 0.8;
    static constexpr double kFontSize = 15;

    // The box of that size centred in the bounds of the view it covers.
    static ui::Rect centredIn(const ui::Rect& bounds);
    // The text a fraction shows as, and the caption under it.
    static QString textForProgress(double progress);
    static QString captionForProgress(double progress);

signals:
    // The percentage, its caption or the count changed.
    void changed();

private:
    void applyProgress(double progress);
    void applyCount(const QString& text);

    ui::Label* m_captionLabel = nullptr;
    ui::Label* m_progressLabel = nullptr;
    ui::Label* m_countLabel = nullptr;
    double m_fraction = 0;
};
