#pragma once
#include "ZVNotListTableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A sent notification in normal mode: title, time and two lines of text, and at the top right
// the failure mark `typeView` (the red "发送失败" with its icon), which the list shows on outbox
// rows only. (The name runs against the list it serves, as the row classes do.)
class ZVReceiveNotTableViewCell : public ZVNotListTableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVReceiveNotTableViewCell";

    ZVReceiveNotTableViewCell();

    ui::View* typeView() const { return m_typeView; }
    ui::Label* failureLabel() const { return m_failureLabel; }
    ui::ImageView* failureImageView() const { return m_failureImageView; }

    // Applies the row's layout; runs on every layout pass and when "frame1" is posted.
    void firstFrame();
    void layoutSubviews() override;

protected:
    explicit ZVReceiveNotTableViewCell(const QString& reuseIdentifier);
    // Where the title, time and text start.
    virtual double labelsLeft() const { return 15; }

private:
    ui::View* m_typeView;
    ui::Label* m_failureLabel;
    ui::ImageView* m_failureImageView;
};
