#pragma once
#include "View.h"

#include <QPointer>

namespace ui {

class ActivityIndicatorView;
class Label;

// A progress HUD: a dark rounded box in the middle of the view it covers, with a spinning
// indicator (or a custom view, or nothing) and a text under it, optionally over a dimmed
// background. While shown it covers the whole view and swallows its touches. Over a surface of
// its own in the window (a playing video's), a HUD that does not dim is one too, cut to its box,
// and comes and goes without fading.
class HUDView : public View {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, CustomView, Text };
    static constexpr double animationDuration = 0.3;

    explicit HUDView(View* view);
    ~HUDView() override;

    // Adds a HUD covering the view as its front-most subview and shows it.
    static HUDView* showHUDAddedTo(View* view, bool animated);
    // Hides the front-most HUD on the view, removing it once hidden; false when there is none.
    static bool hideHUDForView(View* view, bool animated);
    static HUDView* HUDForView(View* view);   // front-most
    static QList<HUDView*> allHUDsForView(View* view);
    // Every HUD shown now in the window, front-most last.
    static QList<HUDView*> visibleHUDs(View* root);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const { return m_labelText; }
    void setLabelText(const QString& text);
    QString detailsLabelText() const { return m_detailsText; }
    void setDetailsLabelText(const QString& text);
    View* customView() const { return m_customView; }
    void setCustomView(View* view);
    bool dimBackground() const { return m_dim; }
    void setDimBackground(bool on);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool on) { m_removeOnHide = on; }
    void setCompletionBlock(std::function<void()> block) { m_completion = std::move(block); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shown and not on its way out.
    bool isShowing() const { return m_showing; }
    Label* label() const { return m_label; }

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) override;

    // A surface of its own has just been shown in the window: every HUD of the window it covers
    // rises over it now, in the same turn, so that no frame shows the surface over the HUD.
    static void riseOverNewSurface(QWidget* window);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void done();
    bool fades(bool animated) const;
    void updateIndicator();
    void riseOverNativeSurfaces();
    Mode m_mode = Mode::Indeterminate;
    QString m_labelText;
    QString m_detailsText;
    Strong<View> m_customView;
    ActivityIndicatorView* m_indicator = nullptr;
    Label* m_label = nullptr;
    Label* m_details = nullptr;
    Rect m_box;
    std::function<void()> m_completion;
    quint64 m_hideTask = 0;
    quint64 m_doneTask = 0;
    bool m_dim = false;
    bool m_removeOnHide = false;
    bool m_riseAsked = false;
    bool m_showing = false;
};

} // namespace ui
