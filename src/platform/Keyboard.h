#pragma once
#include "Geometry.h"
#include "NotificationCenter.h"

#include <QObject>
#include <QString>

namespace platform {

// The on-screen keyboard. It comes up when a text input takes the focus and goes down when
// no text input has it, posting will-show / will-hide (and did-show / did-hide after its
// animation) through the NotificationCenter with the keyboard's end frame in screen
// coordinates, its animation duration and curve. Tests drive it directly with show()/hide().
//
// On a desktop the user types on the computer's keyboard and nothing covers the screen: the
// keyboard comes and goes with the focus as on a phone with a hardware keyboard, with a frame
// of no height at the bottom edge, so no screen makes room for it. Tests that check how a
// screen makes room simulate a phone's on-screen keyboard with setHeight(onScreenHeight).
class Keyboard : public QObject {
    Q_OBJECT
public:
    static inline const QString WillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
    static inline const QString DidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
    static inline const QString WillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
    static inline const QString DidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
    static inline const QString WillChangeFrameNotification = QStringLiteral("UIKeyboardWillChangeFrameNotification");
    // userInfo keys: the end and begin frames (QRectF), the duration (double seconds), the curve (int).
    static inline const QString FrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
    static inline const QString FrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
    static inline const QString AnimationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
    static inline const QString AnimationCurveUserInfoKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");
    static constexpr double animationDuration = 0.25;
    static constexpr int animationCurve = 7;
    // The height of a phone's on-screen keyboard, for simulating one.
    static constexpr double onScreenHeight = 216;

    static Keyboard& shared();

    bool isVisible() const { return m_visible; }
    // 0 unless set: no on-screen keyboard.
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    // The frame of the keyboard when shown, at the bottom of the screen.
    ui::Rect shownFrame() const;
    ui::Rect hiddenFrame() const;

    // Brings the keyboard up or down as focus would; nothing when already so.
    void show();
    void hide();

    // The end frame carried by a keyboard notification.
    static ui::Rect frameEnd(const Notification& n);
    static double duration(const Notification& n);

private:
    Keyboard();
    void focusChanged(QWidget* old, QWidget* now);
    void post(const QString& name, const ui::Rect& begin, const ui::Rect& end);
    bool m_visible = false;
    double m_height = 0;
    quint64 m_didTask = 0;
};

} // namespace platform
