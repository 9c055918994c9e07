#pragma once
#include "RefCounted.h"
#include "View.h"

class ZVMoviePlayerViewController;

// A view holding a movie player page that plays the sample explanation video as soon as the
// view is made.
class ZVVideView : public ui::View {
    Q_OBJECT
public:
    explicit ZVVideView(const ui::Rect& frame);
    ~ZVVideView() override;

    // The sample the view plays, on the configured file host.
    static QString sampleVideoURL();

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    ZVMoviePlayerViewController* player() const { return m_player.get(); }

private:
    QString m_url;
    QString m_text;
    ui::Strong<ZVMoviePlayerViewController> m_player;
};
