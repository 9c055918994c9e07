/*
 * Builds one word row with four subviews: a title, a meaning, an orange best score and a horn
 * button. setLearnWord fills the texts from the word and keeps it for the horn. layoutSubviews
 * places the subviews against the content width each time it runs.
 */
#include "ZVEnglishWordTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordAudio.h"
#include "ZVWorkFormat.h"

ZVEnglishWordTableViewCell::ZVEnglishWordTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(17));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_titleLabel);

    m_detailLabel = new ui::Label();
    m_detailLabel->setFont(ui::Font::systemFont(13));
    m_detailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    contentView()->addSubview(m_detailLabel);

    m_scoreLabel = new ui::Label();
    m_scoreLabel->setFont(ui::Font::systemFont(18));
    m_scoreLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_scoreLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(m_scoreLabel);

    m_horeButton = new ui::Button();
    m_horeButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_horn")));
    // The cell is passed as the action's context, tying the action to this cell.
    m_horeButton->addTarget([this] { horeButtonClick(); }, ui::ControlEvent::TouchUpInside, this);
    contentView()->addSubview(m_horeButton);
}

void ZVEnglishWordTableViewCell::setLearnWord(const std::shared_ptr<ZVEnglishLearnWord>& learnWord)
{
    m_learnWord = learnWord;
    const ZVEnglishLearnWord empty;
    // A null word shows the fields of a default word instead of failing.
    const ZVEnglishLearnWord& word = learnWord ? *learnWord : empty;
    // Two-string arg fills both places in one pass, e.g. "3" and "apple" give "3.apple".
    m_titleLabel->setText(QStringLiteral("%1.%2").arg(word.eOrder, word.enWord));
    m_detailLabel->setText(word.chWord);
    // The score shows only when it reads as a nonzero integer; "0" leaves the label empty.
    m_scoreLabel->setText(ZVWorkFormat::integerValue(word.score) != 0 ? word.score : QString());
}

void ZVEnglishWordTableViewCell::horeButtonClick()
{
    // A cell without a word ignores horn taps.
    if (m_learnWord)
        ZVEnglishWordAudio::play(m_learnWord->fileUrl, this);
}

void ZVEnglishWordTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->width();
    // Example width 375: the texts span 15 to 250, the score 255 to 305, and the horn 315 to 360,
    // leaving a 15-point right margin.
    m_titleLabel->setFrame({15, 12, width - 140, 26});
    m_detailLabel->setFrame({15, 42, width - 140, 20});
    // The score and horn take the full row height, so their content sits at the row's vertical
    // middle.
    m_scoreLabel->setFrame({width - 120, 0, 50, kHeight});
    m_horeButton->setFrame({width - 60, 0, 45, kHeight});
}
