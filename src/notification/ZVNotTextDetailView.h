#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
class TextView;
} // namespace ui

// The plain notice layout of the appointment, homework-reminder and club screens: a picture of
// 50 points with a name and a time beside it, and below them a read-only text whose box is as
// tall as the text needs.
class ZVNotTextDetailView : public ui::View {
    Q_OBJECT
public:
    static constexpr double kTextTop = 85;

    explicit ZVNotTextDetailView(double width);

    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::TextView* textView() const { return m_textView; }

    // Puts the text into its box, made as tall as the text needs at measureSize points, and
    // returns that height.
    double setText(const QString& text, double measureSize);

private:
    ui::ImageView* m_avatarImageView;
    ui::Label* m_nameLabel;
    ui::Label* m_timeLabel;
    ui::TextView* m_textView;
};
