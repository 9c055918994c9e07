#pragma once
#include "TableViewCell.h"
#include "ZVEnglishLearnWord.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// One word of a word list: "position.word", its meaning, the best score, and the horn that
// plays its reference audio.
class ZVEnglishWordTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "englishWordCell";
    static constexpr double kHeight = 75;

    ZVEnglishWordTableViewCell();

    const std::shared_ptr<ZVEnglishLearnWord>& learnWord() const { return m_learnWord; }
    void setLearnWord(const std::shared_ptr<ZVEnglishLearnWord>& learnWord);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Label* scoreLabel() const { return m_scoreLabel; }
    ui::Button* horeButton() const { return m_horeButton; }

    // Plays the word's cached reference audio, fetching it first when it is not on the phone.
    void horeButtonClick();

    void layoutSubviews() override;

private:
    std::shared_ptr<ZVEnglishLearnWord> m_learnWord;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Label* m_scoreLabel = nullptr;
    ui::Button* m_horeButton = nullptr;
};
