/*
 * Fills and lays out a reusable row for one student's submission from a ZVCommituser record and
 * its ZVCommitFrames. configWithWork decides which parts show, fills them, keeps the frames and
 * asks for layout. layoutSubviews then stacks the shown parts under the answer text, with the
 * praise and comment buttons below them. Taps on its buttons, pictures and grades reach the
 * delegate together with the cell's tag as the row. Until configWithWork has set frames,
 * layoutSubviews positions nothing of its own.
 */
#include "ZVWorkDetailTableViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "TableView.h"
#include "WebImage.h"
#include "ZVAuidoPlayView.h"
#include "ZVCmtController.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVRaiseScoreView.h"
#include "ZVSyncClassController.h"
#include "ZVTouchArea.h"
#include "ZVWMLogic.h"
#include "ZVWorkFormat.h"
#include "ZVWorkInfoView.h"

namespace {
// Tags put on the grade and fold buttons; onButton replaces both with the open/close or
// fold/unfold code before anything is sent.
constexpr int kDetailGradeTag = 0;
constexpr int kDetailFoldTag = 3;
// The height shared by the left score label and the praise and comment buttons.
constexpr double kDetailButtonRow = ZVCommitFrames::kButtonRowHeight;

QColor detailButtonGrey() { return ZVColorFromHexString(QStringLiteral("#798b9a")); }

// Icons at the size the row shows them, whatever size they were drawn at.
ui::Image detailIcon(const QString& name)
{
    // A null image, or one with no width, comes back unchanged. Any other is rebuilt with its
    // pixel width over 16 as the scale, so a 48-pixel-wide icon gets scale 3.
    const ui::Image image = ui::Image::named(name);
    if (image.isNull() || image.qimage().width() <= 0)
        return image;
    return ui::Image(image.qimage(), image.qimage().width() / 16.0);
}
} // namespace

ZVWorkDetailTableViewCell* ZVWorkDetailTableViewCell::createInstance() { return new ZVWorkDetailTableViewCell(); }

ZVWorkDetailTableViewCell::ZVWorkDetailTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();
    // Sends each wired button's TouchUpInside to onButton, which picks the event code from the
    // sender.
    const auto wire = [this](ui::Button* b) {
        b->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); }, ui::ControlEvent::TouchUpInside, this);
    };

    m_seperateView = new ui::View();
    m_seperateView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    content->addSubview(m_seperateView);

    m_titleLable = new ui::Label();
    m_titleLable->setFont(ui::Font::systemFont(13));
    m_titleLable->setTextColor(ui::colors::lightGray());
    m_seperateView->addSubview(m_titleLable);

    // The info view's divider line and class label stay hidden in this row, and the cell is its
    // delegate so grade taps come back through didSelectScoreWithIndex.
    m_workInfoView = ZVWorkInfoView::createInstance();
    m_workInfoView->setBackgroundColor(ui::colors::clear());
    m_workInfoView->line()->setHidden(true);
    m_workInfoView->job()->setHidden(true);
    m_workInfoView->setDelegate(this);
    ui::Button* fold = m_workInfoView->allButton();
    fold->setTag(kDetailFoldTag);
    // The fold button starts hidden; only a scene-3 answer that needs more than two lines shows
    // it.
    fold->setHidden(true);
    wire(fold);
    ui::Button* grade = m_workInfoView->operateButton();
    grade->setTag(kDetailGradeTag);
    grade->setImage(ui::Image());
    grade->titleLabel()->setFont(ui::Font::systemFont(15));
    m_workInfoView->configScore(QString());
    wire(grade);
    content->addSubview(m_workInfoView);

    m_audioView = new ZVAuidoPlayView();
    m_audioView->playButton()->setTag(ZVWorkDetailEventPlayAudio);
    wire(m_audioView->playButton());
    content->addSubview(m_audioView);

    m_raiseScoreView = ZVRaiseScoreView::createInstance();
    content->addSubview(m_raiseScoreView);

    m_syncClassController = new ZVSyncClassController(this);
    // The synchronous-classroom view is built once, 85 points narrower than the screen; later
    // records only reload its scores.
    m_syncClassController->createViewWithWidth(ui::Screen::mainScreen().size().width - 85);
    content->addSubview(m_syncClassController->view());

    m_imageShowView = new ZVImageShowView();
    m_imageShowView->setDelegate(this);
    content->addSubview(m_imageShowView);

    m_leftScoreLable = new ui::Label();
    m_leftScoreLable->setFont(ui::Font::systemFont(14));
    content->addSubview(m_leftScoreLable);

    m_upButton = new ui::Button(ui::Button::Type::Custom);
    m_upButton->setTag(ZVWorkDetailEventPraise);
    m_upButton->setTitle(QStringLiteral("鼓励"));
    m_upButton->setTitleColor(detailButtonGrey());
    m_upButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_upButton->setTitleEdgeInsets({0, 15, 0, 0});
    m_upButton->setImage(detailIcon(QStringLiteral("workmanager_image_ encourage")));
    // The selected image marks a praise already given; configWithWork selects the button from
    // praiseStatus.
    m_upButton->setImage(detailIcon(QStringLiteral("workmanager_image_ alreadyencourage")), ui::ControlState::Selected);
    wire(m_upButton);
    content->addSubview(m_upButton);
    ZVTouchArea::extend(m_upButton);

    m_cmtButton = new ui::Button(ui::Button::Type::Custom);
    m_cmtButton->setTag(ZVWorkDetailEventComment);
    m_cmtButton->setTitle(QStringLiteral("评论"));
    m_cmtButton->setTitleColor(detailButtonGrey());
    m_cmtButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_cmtButton->setTitleEdgeInsets({0, 15, 0, 0});
    m_cmtButton->setImage(detailIcon(QStringLiteral("workmanager_image_comment")));
    wire(m_cmtButton);
    content->addSubview(m_cmtButton);
    ZVTouchArea::extend(m_cmtButton);

    m_cmtController = new ZVCmtController(this);
    content->addSubview(m_cmtController->view());
}

ZVWorkDetailTableViewCell::~ZVWorkDetailTableViewCell()
{
    // The info view and the picture grid hold this cell as their delegate, so their pointers are
    // cleared before the cell goes.
    m_workInfoView->setDelegate(nullptr);
    m_imageShowView->setDelegate(nullptr);
}

void ZVWorkDetailTableViewCell::resetAudioView() { m_audioView->reset(); }

// Shows or hides the grade choices and keeps the grade button's selected state matching, so the
// next tap in onButton toggles from the right state.
void ZVWorkDetailTableViewCell::setScoreExpand(bool expand)
{
    m_workInfoView->setScoresHidden(!expand);
    m_workInfoView->operateButton()->setSelected(expand);
}

void ZVWorkDetailTableViewCell::configWithWork(const std::shared_ptr<ZVCommituser>& workPtr)
{
    // A null record leaves the cell as it was, including the frames of any earlier record.
    if (!workPtr)
        return;
    ZVCommituser& r = *workPtr;
    // The record's own frames are used when it has them, otherwise they are computed from it;
    // layoutSubviews reads them later through m_frames.
    m_frames = r.frames ? r.frames : ZVCommitFrames::framesFromCommituser(r);
    const ZVCommitFrames& f = *m_frames;
    ui::Button* grade = m_workInfoView->operateButton();
    ui::Button* fold = m_workInfoView->allButton();
    ui::Label* answer = m_workInfoView->descripte();
    // The work type picks the extra part: 2 the score-booster badge, 3 the classroom scores, 1 or
    // 4 the left score label, 7 the "分" score.
    const qint64 type = ZVWorkFormat::integerValue(r.workType);

    if (r.role == 2)
        grade->setHidden(true);
    // Only a record that heads its section shows the "同学的作业" heading; the others clear the text,
    // since the cell can come back from reuse.
    m_titleLable->setText(r.hasSectionHead ? QStringLiteral("同学的作业") : QString());

    ui::WebImage::setImageWithURL(m_workInfoView->head(), r.studentHeadIcon(),
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_workInfoView->name()->setText(r.studentName());
    m_workInfoView->job()->setText(r.className);
    m_workInfoView->time()->setText(r.formatSubTime());
    m_workInfoView->englishIcon()->setHidden(true);
    m_workInfoView->english()->setHidden(true);
    m_workInfoView->english()->setText(QString());
    m_workInfoView->setDescripteConstraint(ZVWorkInfoView::kPlainDescriptionConstraint);
    answer->setText(r.content());

    // Outside scene 3 the fold button and the answer's line count stay as the constructor or an
    // earlier record left them.
    if (r.scene == 3) {
        // Only an answer that two lines really cut is offered whole.
        if (!ZVWorkInfoView::descriptionNeedsMoreThanTwoLines(r.content(), f.workInfoViewFrame.width())) {
            fold->setHidden(true);
            answer->setNumberOfLines(2);
        } else {
            fold->setHidden(false);
            answer->setNumberOfLines(r.contentExpand ? 0 : 2);
        }
    }

    // A record that can be scored shows the grade button and opens or closes the grades from its
    // own scoreExpand; any other record hides both.
    if (r.canScore()) {
        grade->setHidden(false);
        m_workInfoView->setScoresHidden(false);
        setScoreExpand(r.scoreExpand);
        // "1" to "4" select A to D; a missing grade reads "评分".
        m_workInfoView->configScore(QString::number(ZVWorkFormat::integerValue(r.score) - 1));
    } else {
        grade->setHidden(true);
        m_workInfoView->setScoresHidden(true);
    }

    m_audioView->setHidden(!r.hasAudio());
    m_raiseScoreView->setHidden(type != 2);
    if (type == 2) {
        m_raiseScoreView->icon()->setImage(
            ui::Image::named(ZVCommonMethod::chagllengeImageNameWithIndex(int(ZVWorkFormat::integerValue(r.score)))));
        m_raiseScoreView->scoreContext()->setText(r.scorecontext);
    }
    // Type 3 with an empty score list shows nothing, rather than an empty classroom panel.
    const bool scores = type == 3 && !r.synClassScores.isEmpty();
    m_syncClassController->view()->setHidden(!scores);
    if (scores)
        m_syncClassController->reloadScores(r.synClassScores);
    m_imageShowView->setHidden(r.files.isEmpty());
    // Reset first, so a record without files, or without image frames, does not keep the grid
    // height of the cell's previous record.
    m_gridHeight = 0;
    if (!r.files.isEmpty() && f.imageShowFrame) {
        m_imageShowView->displayImages(r.files, f.imageShowFrame->imageFrames);
        m_gridHeight = f.imageShowFrame->showViewSize.height;
    }
    m_leftScoreLable->setHidden(!(type == 4 || type == 1));
    if (type == 4 || type == 1)
        m_leftScoreLable->setAttributedText(ZVWMLogic::stringFromScore(r.score));

    m_workInfoView->englishScore()->setHidden(type != 7);
    // The raw score string followed by "分", e.g. "85" reads "85分".
    if (type == 7)
        m_workInfoView->englishScore()->setText(QStringLiteral("%1分").arg(r.score));

    // The title carries the count, e.g. "鼓励(3)". layoutSubviews sizes the button to this title,
    // which is one reason for the setNeedsLayout below.
    m_upButton->setTitle(QStringLiteral("鼓励(%1)").arg(ZVWorkFormat::integerValue(r.praiseCount)));
    m_upButton->setSelected(ZVWorkFormat::integerValue(r.praiseStatus) != 0);

    // The one-submission screen shows the comments as rows of its own.
    m_placeComments = r.scene != 3;
    // Hidden in scene 3 and whenever there are no comments; only a shown view is reloaded.
    m_cmtController->view()->setHidden(!m_placeComments || r.comments.isEmpty());
    if (m_placeComments && !r.comments.isEmpty())
        m_cmtController->reloadComments(r.comments);
    setNeedsLayout();
}

void ZVWorkDetailTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // Nothing is positioned before the first configuration with a record.
    if (!m_frames)
        return;
    const ZVCommitFrames& f = *m_frames;
    const double width = contentView()->bounds().width();
    m_seperateView->setFrame(f.seperateFrame);
    // The heading starts where the answers' head pictures do, not on the screen's edge.
    const double headingLeft = m_workInfoView->head()->frame().x();
    // The heading is as wide as the screen less that left inset on each side, never below zero.
    // With the pictures at x 15 on a 375-point screen, it is 345 wide.
    m_titleLable->setFrame({headingLeft, 10, std::max(0.0, ui::Screen::mainScreen().size().width - 2 * headingLeft), 20});
    m_workInfoView->setFrame(f.workInfoViewFrame);
    // Lays the info view out at its new frame now, so the text and fold-button frames read below
    // are current.
    m_workInfoView->layoutIfNeeded();

    // Each part shown hangs kPartGap below the one above it, starting from the answer text, as
    // the row's layout reckons.
    double anchor = m_workInfoView->frame().y() + m_workInfoView->descripte()->frame().maxY();
    // A folded answer keeps its "全文" button under the text.
    if (!m_workInfoView->allButton()->isHidden())
        anchor = std::max(anchor, m_workInfoView->frame().y() + m_workInfoView->allButton()->frame().maxY());
    // A hidden part is skipped and leaves the anchor where it is. A shown one sits at its frame
    // and moves the anchor to its bottom. With the anchor at 100, a shown 60-high recording ends
    // at 160 plus the gap, and the next part hangs from there.
    const auto hang = [&anchor](ui::View* part, const ui::Rect& frame) {
        if (part->isHidden())
            return;
        part->setFrame(frame);
        anchor = part->frame().maxY();
    };
    constexpr double gap = ZVCommitFrames::kPartGap;
    hang(m_audioView, {10, anchor + gap, width - 60, 60});
    hang(m_raiseScoreView, {f.raiseScoreFrame.x(), anchor + gap, f.raiseScoreFrame.width(), f.raiseScoreFrame.height()});
    hang(m_syncClassController->view(),
         {f.syncClassFrame.x(), anchor + gap, f.syncClassFrame.width(), f.syncClassFrame.height()});
    hang(m_imageShowView, {0, anchor + gap, width, m_gridHeight});
    // The button row follows the last shown part by its own gap, not kPartGap.
    const double buttons = anchor + ZVCommitFrames::kButtonRowGap;
    m_leftScoreLable->setFrame({10, buttons, 120, kDetailButtonRow});

    // The comment button sits 70 wide, 10 from the right edge, and the praise button ends 5 to its
    // left, 40 wider than its title. At a width of 375 with a 50-point title, comment is at 295
    // and praise at 200, 90 wide.
    m_cmtButton->setFrame({width - 10 - 70, buttons, 70, kDetailButtonRow});
    const double titleWidth =
        NSStringZV::sizeWIthFontHeight(m_upButton->currentTitle(), ui::Font::systemFont(14), kDetailButtonRow).width();
    const double praiseWidth = titleWidth + 40;
    m_upButton->setFrame({m_cmtButton->frame().x() - 5 - praiseWidth, buttons, praiseWidth, kDetailButtonRow});
    // Comments take the frame the row's frames reckon, not a place under the anchor, and only when
    // this cell places them at all.
    if (m_placeComments)
        m_cmtController->view()->setFrame(f.cmtFrame);
}

void ZVWorkDetailTableViewCell::onButton(ui::Button* sender)
{
    qint64 event = sender->tag();
    // The fold button only flips its selected state and reports it; the answer's line count
    // changes when the owner configures again with contentExpand.
    if (sender == m_workInfoView->allButton()) {
        sender->setSelected(!sender->isSelected());
        event = sender->isSelected() ? ZVWorkDetailEventUnfold : ZVWorkDetailEventFold;
    } else if (sender == m_workInfoView->operateButton()) {
        sender->setSelected(!sender->isSelected());
        m_workInfoView->setScoresHidden(!sender->isSelected());
        event = sender->isSelected() ? ZVWorkDetailEventScoreOpen : ZVWorkDetailEventScoreClose;
    }
    // Every other button sends its own tag unchanged: play, praise or comment.
    if (m_delegate)
        m_delegate->handleEvent(this, event, tag());
}

void ZVWorkDetailTableViewCell::didSelectImageWithIndex(ZVImageShowView*, qint64 index)
{
    // Forwards with the cell's tag as the row, so the owner must set that tag for each row it
    // hands out.
    if (m_delegate)
        m_delegate->didSelectImageAtRow(this, tag(), index);
}

void ZVWorkDetailTableViewCell::didSelectScoreWithIndex(ZVWorkInfoView*, qint64 index)
{
    if (m_delegate)
        m_delegate->didSelectScoreAtRow(this, tag(), index);
}
