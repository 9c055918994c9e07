#pragma once
#include "RefCounted.h"
#include "View.h"

#include <QObject>
#include <QStringList>

class ZVSelectController;

// The overlay in which a teacher's list shows the classes a task went to: a dimmed layer over
// the whole host with a white square panel titled "查看发送的班级" listing the class names, and
// a close button on the panel's corner. A tap on the layer or the button closes it; choosing a
// class does nothing. Built on first use and kept.
class ZVSentClassesOverlay : public QObject {
    Q_OBJECT
public:
    explicit ZVSentClassesOverlay(QObject* parent = nullptr);
    ~ZVSentClassesOverlay() override;

    // Lays the overlay over the host's bounds with these names.
    void showOn(ui::View* host, const QStringList& classNames);
    void hide();
    bool isShown() const { return m_view && m_view->superview(); }

    ui::View* view() const { return m_view; }
    ZVSelectController* selectController() const { return m_selectController; }

private:
    void build();
    ui::Strong<ui::View> m_view;
    ZVSelectController* m_selectController = nullptr;
};
