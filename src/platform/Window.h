#pragma once
#include "View.h"

namespace ui {

class ViewController;

// The app's window: a top-level view the size of the screen with one root screen. Replacing
// the root takes the old root's view away and lets go of the old root (and with it the
// screens it held), which are deleted at the next turn of the main loop unless held elsewhere.
class Window : public View {
    Q_OBJECT
public:
    explicit Window(const Rect& frame = {});
    ~Window() override;

    ViewController* rootViewController() const { return m_root; }
    void setRootViewController(ViewController* vc);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    void setFrame(const Rect& frame) override;

    // Every window, oldest first; the last is the front-most.
    static QList<Window*> windows();
    static Window* keyWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Strong<ViewController> m_root;
};

} // namespace ui
