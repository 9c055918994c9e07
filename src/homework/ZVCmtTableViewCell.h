#pragma once
#include "TableViewCell.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZVComment;

// One comment on an answer: the commenter's picture, name (with position), the date, and the
// text under the name in as many lines as it takes.
class ZVCmtTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVCmtTableViewCell";
    ZVCmtTableViewCell();

    // The comment's frame must have been calculated (its text height places the text).
    void configWithComment(const std::shared_ptr<ZVComment>& comment);

    ui::Button* head() const { return m_head; }
    ui::Label* name() const { return m_name; }
    ui::Label* content() const { return m_content; }
    ui::Label* time() const { return m_time; }

    void layoutSubviews() override;

private:
    ui::Button* m_head = nullptr;
    ui::Label* m_name = nullptr;
    ui::Label* m_content = nullptr;
    ui::Label* m_time = nullptr;
    double m_contentHeight = 0;
};
