/*
 * Declares the screen that grades a whole homework in one pass: the opener fills in the homework's
 * id, type and delegate through setters, and reads the chosen grade and praise back as text
 * through score() and praiseStatus(). The screen is privately its own text view's delegate, so the
 * comment box's edit filter is reachable only from inside the class. The grade and praise handlers
 * stay private, while post() is public next to the accessors for every subview.
 */
#pragma once
#include "TextView.h"
#include "ViewController.h"
#include "ZVQuickCheckWorkViewControllerDelegate.h"

#include <array>

namespace ui {
class Button;
class Label;
} // namespace ui

// Corrects every answer of one homework at once: one grade A to D (none for the types that
// take no grade), one comment and an optional praise. On success the opener hears of it and
// the screen goes.
class ZVQuickCheckWorkViewController : public ui::ViewController, private ui::TextViewDelegate {
    Q_OBJECT
public:
    ZVQuickCheckWorkViewController();

    QString workId() const { return m_workId; }
    void setWorkId(const QString& workId) { m_workId = workId; }
    QString workType() const { return m_workType; }
    void setWorkType(const QString& workType) { m_workType = workType; }
    ZVQuickCheckWorkViewControllerDelegate* delegate() const { return m_delegate; }
    // A plain pointer that the screen does not own; it must stay valid for as long as the screen
    // can report a correction.
    void setDelegate(ZVQuickCheckWorkViewControllerDelegate* delegate) { m_delegate = delegate; }
    QString score() const { return m_score; }
    QString praiseStatus() const { return m_praiseStatus; }

    void viewDidLoad() override;
    bool touchesBegan(ui::Point) override;

    // Its parts, for its tests.
    ui::Button* rightButton() const { return m_rightButton; }
    ui::Button* leftButton() const { return m_leftButton; }
    ui::Label* levelLabel() const { return m_levelLabel; }
    // index must lie in 0 to 3: four buttons are held, and std::array's operator[] does no bounds
    // check.
    ui::Button* gradeButton(int index) const { return m_gradeButtons[size_t(index)]; }
    ui::Label* placeLabel() const { return m_placeLabel; }
    ui::TextView* textView() const { return m_textView; }
    ui::View* inputView() const { return m_inputView; }
    ui::Button* encourageButton() const { return m_encourageButton; }
    ui::Label* encourageLabel() const { return m_encourageLabel; }
    double topSpace() const { return m_topSpace; }

    void post();

private:
    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;
    void gradeClick(int index);
    void encourageClick();
    void makeLive();

    QString m_workId;
    QString m_workType;
    ZVQuickCheckWorkViewControllerDelegate* m_delegate = nullptr;
    // Starts at "0", which ZVWMLogic::gradeLetter reads as no grade.
    QString m_score = QStringLiteral("0");
    QString m_praiseStatus = QStringLiteral("0");
    bool m_live = false;
    bool m_sending = false;
    double m_topSpace = 15;

    ui::Button* m_rightButton = nullptr;
    ui::Button* m_leftButton = nullptr;
    ui::Label* m_levelLabel = nullptr;
    std::array<ui::Button*, 4> m_gradeButtons{};
    ui::Label* m_placeLabel = nullptr;
    ui::TextView* m_textView = nullptr;
    ui::View* m_inputView = nullptr;
    ui::Button* m_encourageButton = nullptr;
    ui::Label* m_encourageLabel = nullptr;
};
