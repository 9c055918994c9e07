/*
 * Fills and places the own-answer row of a homework detail from one detail record. configWithWork
 * reads the finish info, the task type and the heights already worked out in myWorkframes, sets
 * the texts, hides the parts the record lacks and copies the heights into members. layoutSubviews
 * then places every part from those members and the content bounds, so the heights it uses are
 * those of the last configWithWork. Taps on the fold button and on the recording's play button
 * both go through onButton, which hands the button's tag and the cell's own tag to the delegate.
 */
#include "ZVMyWorkTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringZV.h"
#include "ZVAuidoPlayView.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVImageShowView.h"
#include "ZVMyWorkFrames.h"
#include "ZVWMLogic.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkFormat.h"

namespace {
// The left inset shared by the texts, the badge, the recording and the grade caption.
constexpr double kMyWorkLeft = 15;
// The answer text starts below the finish-time row, which runs from 13 to 33.
constexpr double kMyWorkTextTop = 46;
// The grade row's height; layoutSubviews pins that row to the bottom of the cell.
constexpr double kMyWorkGradeHeight = 35;

} // namespace

ZVMyWorkTableViewCell* ZVMyWorkTableViewCell::createInstance() { return new ZVMyWorkTableViewCell(); }

ZVMyWorkTableViewCell::ZVMyWorkTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    // The row shows no highlight when it is tapped.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const QColor grey = ZVColorFromHexString(QStringLiteral("#798B9A"));
    const QColor orange = ZVColorFromHexString(QStringLiteral("#FC6C26"));
    ui::View* content = contentView();

    m_firstPartView = new ui::View();
    content->addSubview(m_firstPartView);
    m_finishTimeLabel = new ui::Label();
    m_finishTimeLabel->setFont(ui::Font::systemFont(13));
    m_finishTimeLabel->setTextColor(grey);
    m_firstPartView->addSubview(m_finishTimeLabel);

    m_bestScoreView = new ui::View();
    // Caption and value sit side by side in a 95-wide box, 45 for the caption and 50 for the
    // score, the same 95 layoutSubviews gives the box.
    auto* bestCaption = new ui::Label(ui::Rect(0, 0, 45, 30));
    bestCaption->setFont(ui::Font::systemFont(13));
    bestCaption->setTextColor(grey);
    bestCaption->setText(QStringLiteral("最高分"));
    m_bestScoreView->addSubview(bestCaption);
    m_bestScoreLabel = new ui::Label(ui::Rect(45, 0, 50, 30));
    m_bestScoreLabel->setFont(ui::Font::boldSystemFont(18));
    m_bestScoreLabel->setTextColor(orange);
    m_bestScoreView->addSubview(m_bestScoreLabel);
    m_firstPartView->addSubview(m_bestScoreView);

    m_answerContentLabel = new ui::Label();
    m_answerContentLabel->setFont(ui::Font::systemFont(15));
    m_answerContentLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#081424")));
    // Zero lines lets an unfolded text run to its full height; configWithWork switches to 2 while
    // a foldable text is folded.
    m_answerContentLabel->setNumberOfLines(0);
    m_answerContentLabel->setLineBreakMode(ui::LineBreakMode::ByTruncatingTail);
    // Clipping keeps text taller than the frame from drawing over the fold button under it.
    m_answerContentLabel->setClipsToBounds(true);
    m_firstPartView->addSubview(m_answerContentLabel);

    m_flodButton = new ui::Button(ui::Button::Type::Custom);
    m_flodButton->setTitle(QStringLiteral("全文"));
    // The selected title shows while the text is unfolded, since configWithWork selects the button
    // exactly then.
    m_flodButton->setTitle(QStringLiteral("收起"), ui::ControlState::Selected);
    m_flodButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#5477A7")));
    m_flodButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_flodButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    // onButton flips this button's tag before reporting, so the delegate gets the event the tap
    // asks for.
    m_flodButton->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); }, ui::ControlEvent::TouchUpInside,
                            this);
    m_firstPartView->addSubview(m_flodButton);

    m_secondPartView = new ui::View();
    // The badge is 57 square with 10 above, which leaves 10 below it in the second part's 77
    // height.
    m_challengeLogo = new ui::ImageView(ui::Rect(kMyWorkLeft, 10, 57, 57));
    m_secondPartView->addSubview(m_challengeLogo);
    m_levelLabel = new ui::Label();
    m_levelLabel->setFont(ui::Font::systemFont(14));
    m_levelLabel->setTextColor(orange);
    m_secondPartView->addSubview(m_levelLabel);
    content->addSubview(m_secondPartView);

    m_resultLabel = new ui::Label();
    content->addSubview(m_resultLabel);

    m_scoreView = new ui::View();
    // The caption takes 75 across, and the letter grade follows it at 90.
    auto* gradeCaption = new ui::Label(ui::Rect(kMyWorkLeft, 0, 75, kMyWorkGradeHeight));
    gradeCaption->setFont(ui::Font::systemFont(14));
    gradeCaption->setTextColor(grey);
    gradeCaption->setText(QStringLiteral("老师评分："));
    m_scoreView->addSubview(gradeCaption);
    m_scoreLabel = new ui::Label(ui::Rect(kMyWorkLeft + 75, 0, 40, kMyWorkGradeHeight));
    m_scoreLabel->setFont(ui::Font::boldSystemFont(18));
    m_scoreLabel->setTextColor(orange);
    m_scoreView->addSubview(m_scoreLabel);
    content->addSubview(m_scoreView);

    // Both getters create their view on the first call, so calling them here makes sure
    // configWithWork and layoutSubviews find the views.
    content->addSubview(audioView());
    content->addSubview(imageShowView());
}

// Created on the first call only. The play button's tag, ZVMyWorkEventPlayAudio, is what onButton
// reports for it.
ZVAuidoPlayView* ZVMyWorkTableViewCell::audioView()
{
    if (!m_audioView) {
        m_audioView = new ZVAuidoPlayView();
        m_audioView->playButton()->setTag(ZVMyWorkEventPlayAudio);
        m_audioView->playButton()->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); },
                                             ui::ControlEvent::TouchUpInside, this);
    }
    return m_audioView;
}

ZVImageShowView* ZVMyWorkTableViewCell::imageShowView()
{
    if (!m_imageShowView)
        m_imageShowView = new ZVImageShowView();
    return m_imageShowView;
}

// Relies on the audio view existing, which the constructor's call to audioView ensures.
void ZVMyWorkTableViewCell::resetAudioView() { m_audioView->reset(); }

void ZVMyWorkTableViewCell::configWithWork(const ZVWorkDetailModel& work)
{
    // A default finish info stands in for a record without one, so the code below reads empty
    // texts and a folded state instead of checking for null.
    static const ZVFinishInfo kNoAnswer;
    const ZVFinishInfo& finish = work.finishInfo ? *work.finishInfo : kNoAnswer;
    // Type 0 when the record has no publish info, which matches none of the types tested below.
    const qint64 type = work.pubInfo ? ZVWorkFormat::integerValue(work.pubInfo->taskType) : 0;
    // Copied, so a record without frames gets the defaults: zero heights, tops of 10 and no
    // picture grid.
    const ZVMyWorkFrames frames = work.myWorkframes ? *work.myWorkframes : ZVMyWorkFrames();

    m_finishTimeLabel->setText(
        QStringLiteral("作业完成时间：%1").arg(ZVWorkFormat::dateText(finish.finishTime, QStringLiteral("yyyy-MM-dd HH:mm"))));

    // The best score shows only for type 7 with a score; for any other type the label is emptied
    // too.
    m_bestScoreView->setHidden(type != 7 || finish.score.isEmpty());
    m_bestScoreLabel->setText(type == 7 ? finish.score : QString());

    m_answerContentHeight = frames.contentHeight;
    // "全文" only where the fold cuts the text: it would unfold nothing under a shorter one.
    m_flodButton->setHidden(!frames.foldable);
    // The tag holds the current state, and onButton flips it before reporting, so a tap on an
    // unfolded answer reports Fold and one on a folded answer reports Unfold.
    m_flodButton->setTag(finish.isUnFold ? ZVMyWorkEventUnfold : ZVMyWorkEventFold);
    m_flodButton->setSelected(finish.isUnFold);
    m_firstPartViewHeight = frames.firstViewHeight;

    const bool noText = NSStringZV::isEmpty(finish.finishContent, true);
    m_answerContentLabel->setHidden(noText);
    // Folded to 40 points: the lines that fit from the top, the last cut with "…".
    m_answerContentLabel->setNumberOfLines(finish.isUnFold || !frames.foldable ? 0 : 2);
    m_answerContentLabel->setText(noText ? QString() : finish.finishContent);

    // The badge part shows only for type 2 with a score, the score read as an integer that picks
    // the badge image.
    if (!finish.score.isEmpty() && type == 2) {
        m_secondPartView->setHidden(false);
        const QString badge = ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(finish.score)));
        // A null name gives an empty image instead of looking up an image by it.
        m_challengeLogo->setImage(badge.isNull() ? ui::Image() : ui::Image::named(badge));
        m_levelLabel->setText(finish.scorecontext);
    } else {
        m_secondPartView->setHidden(true);
    }
    // Kept for layoutSubviews, which measures both from the bottom of the top part.
    m_audioTop = frames.audioTop;
    m_imagesTop = frames.imagesTop;
    m_audioView->setHidden(finish.audioStr.isEmpty());

    // A reused row must not keep the pictures of an earlier answer.
    m_imageShowView->setHidden(finish.photoOrVideoFiles.isEmpty());
    // Zeroed first, so a row without pictures, or without a grid frame, lays the picture view out
    // with no height.
    m_gridHeight = 0;
    if (!finish.photoOrVideoFiles.isEmpty() && frames.fileShowFrame) {
        m_imageShowView->displayImages(finish.photoOrVideoFiles, frames.fileShowFrame->imageFrames);
        m_imageShowView->setTag(1);
        m_gridHeight = frames.fileShowFrame->showViewSize.height;
    }

    // Only types 1 and 4 show the teacher's grade, as a letter made from correctInfo's score.
    const bool graded = type == 1 || type == 4;
    m_scoreLabel->setText(graded && work.correctInfo ? ZVWMLogic::gradeLetter(work.correctInfo->score) : QString());
    // "老师评分：" waits for the teacher's grade: with none yet it would say nothing.
    m_scoreView->setHidden(m_scoreLabel->text().isEmpty());
    setNeedsLayout();
}

// Hidden parts get frames as well, so nothing needs placing again when one of them shows.
void ZVMyWorkTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    m_firstPartView->setFrame({0, 0, b.width(), m_firstPartViewHeight});
    // The finish time runs up to the best score, or across the row when there is none.
    const double timeRight = m_bestScoreView->isHidden() ? b.width() - kMyWorkLeft : b.width() - 115;
    // For example, at a width of 375 with a best score, the time runs from 15 to 260, a width of
    // 245.
    m_finishTimeLabel->setFrame({kMyWorkLeft, 13, std::max(0.0, timeRight - kMyWorkLeft), 20});
    m_bestScoreView->setFrame({b.width() - 110, 8, 95, 30});
    // 59 across leaves 15 on the left and 44 on the right.
    m_answerContentLabel->setFrame({kMyWorkLeft, kMyWorkTextTop, std::max(0.0, b.width() - 59), m_answerContentHeight});
    // Placed 2 under the answer text, so it moves with the folded or unfolded height.
    m_flodButton->setFrame({kMyWorkLeft, m_answerContentLabel->frame().maxY() + 2, 50, 25});

    // Everything below the top part is measured from its bottom, which is firstViewHeight.
    const double below = m_firstPartView->frame().maxY();
    m_secondPartView->setFrame({0, below, b.width(), 77});
    m_levelLabel->setFrame({kMyWorkLeft + 67, 28, std::max(0.0, b.width() - 100), 20});
    m_audioView->setFrame({kMyWorkLeft, below + m_audioTop, std::max(0.0, b.width() - 60), 60});
    m_imageShowView->setFrame({0, below + m_imagesTop, b.width(), m_gridHeight});
    // The grade row is placed from the cell's bottom, not from the parts above, so the cell's
    // height has to leave room for it.
    m_scoreView->setFrame({0, b.height() - kMyWorkGradeHeight, b.width(), kMyWorkGradeHeight});
}

// Only the fold button's tag changes here; the play button reports its fixed tag. The cell's own
// tag goes along as the index.
void ZVMyWorkTableViewCell::onButton(ui::Button* sender)
{
    if (sender == m_flodButton)
        sender->setTag(sender->tag() == ZVMyWorkEventFold ? ZVMyWorkEventUnfold : ZVMyWorkEventFold);
    if (m_delegate)
        m_delegate->handleEvent(this, sender->tag(), tag());
}
