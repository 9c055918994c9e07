#pragma once
#include "View.h"

#include <QPointer>
#include <vector>

namespace ui {

namespace ControlEvent {
enum : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEvents = 0xFFFFFFFFu,
};
}
using ControlEvents = unsigned;

namespace ControlState {
enum : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
}
using ControlStates = unsigned;

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// Base of the controls: enabled / selected / highlighted state and target–action. A touch
// that ends inside the control (within 70 points of its edges, as on the phone) is a
// touch-up-inside.
class Control : public View {
    Q_OBJECT
public:
    explicit Control(const Rect& frame = {}, QWidget* parent = nullptr);

    using Action = std::function<void()>;
    using SenderAction = std::function<void(Control*)>;
    // context: when given, the action goes away with that object.
    void addTarget(Action action, ControlEvents events = ControlEvent::TouchUpInside, QObject* context = nullptr);
    void addTarget(SenderAction action, ControlEvents events = ControlEvent::TouchUpInside, QObject* context = nullptr);
    void removeTargets(QObject* context, ControlEvents events = ControlEvent::AllEvents);
    void removeAllTargets() { m_targets.clear(); }
    void sendActionsForControlEvents(ControlEvents events);
    bool hasTargets(ControlEvents events) const;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    ControlStates state() const;
    bool isTracking() const { return m_tracking; }
    // A gesture took the touch: stop tracking without an action.
    void cancelTracking();

    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { m_hAlign = a; setNeedsLayout(); }
    ContentVerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { m_vAlign = a; setNeedsLayout(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Hooks for subclasses: called when a tracked touch ends inside (before the actions).
    virtual void touchUpInside() {}
    virtual void stateChanged() { update(); }

private:
    struct Target {
        ControlEvents events;
        SenderAction action;
        QPointer<QObject> context;
        bool hasContext;
    };
    bool isInsideForTracking(QPointF pos) const;
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    ContentHorizontalAlignment m_hAlign = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment m_vAlign = ContentVerticalAlignment::Center;
};

} // namespace ui
