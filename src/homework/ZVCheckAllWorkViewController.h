#pragma once
#include "TextView.h"
#include "ViewController.h"
#include "ZVCheckAllWorkViewControllerDelegate.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// One comment, and praise if wanted, for every answer to the homework of one subject and one
// class (an unset id means all of them). On success the opener hears of it and the screen goes.
class ZVCheckAllWorkViewController : public ui::ViewController, private ui::TextViewDelegate {
    Q_OBJECT
public:
    ZVCheckAllWorkViewController();

    QString subjectId() const { return m_subjectId; }
    void setSubjectId(const QString& subjectId) { m_subjectId = subjectId; }
    QString classId() const { return m_classId; }
    void setClassId(const QString& classId) { m_classId = classId; }
    ZVCheckAllWorkViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVCheckAllWorkViewControllerDelegate* delegate) { m_delegate = delegate; }
    QString praiseStatus() const { return m_praiseStatus; }

    void viewDidLoad() override;
    bool touchesBegan(ui::Point) override;

    // Its parts, for its tests.
    ui::Button* rightButton() const { return m_rightButton; }
    ui::TextView* textView() const { return m_textView; }
    ui::Label* placeLabel() const { return m_placeLabel; }
    ui::Button* encourageButton() const { return m_encourageButton; }
    ui::Label* encourageLabel() const { return m_encourageLabel; }
    // True while "确定" sends.
    bool isLive() const;

    void post();

private:
    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;
    void encourageClick();
    void setLive(bool live);

    QString m_subjectId;
    QString m_classId;
    ZVCheckAllWorkViewControllerDelegate* m_delegate = nullptr;
    QString m_praiseStatus = QStringLiteral("0");
    bool m_sending = false;

    ui::Button* m_rightButton = nullptr;
    ui::TextView* m_textView = nullptr;
    ui::Label* m_placeLabel = nullptr;
    ui::Button* m_encourageButton = nullptr;
    ui::Label* m_encourageLabel = nullptr;
};
