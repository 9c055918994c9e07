/*
 * Fills and lays out one homework card: its band, the publisher head with the description, an
 * optional voice note, a block of six chips with a done count, attachments, a dashed rule and the
 * action buttons. configWithWork reads the work and its precomputed ZVWorkFrames. It sets what
 * shows for the viewer's role, the scene and the task type, picks each chip's row, and records the
 * gaps and which action buttons get a place. layoutSubviews then stacks everything down from the
 * description's bottom using those records, so it does nothing until a work has been configured.
 * Each tap goes to m_delegate as an event taken from the button's tag, except the fold button,
 * which becomes fold or unfold; tile taps go to a separate delegate method.
 */
#include "ZVWorkListTableViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVAuidoPlayView.h"
#include "ZVCommonFunctions.h"
#include "ZVWMLogic.h"
#include "ZVWork.h"
#include "ZVWorkFormat.h"
#include "ZVWorkFrames.h"
#include "ZVWorkInfoView.h"

namespace {

// Rows of the chip area as the card's static layout has them.
constexpr std::array<double, 6> kCardChipRows = {0, 25, 55, 0, 25, 55};
// Chips are 20 tall. Action buttons are 110 by 40, kept 20 from the right edge and from each
// other.
constexpr double kCardChipHeight = 20;
constexpr double kCardActionWidth = 110;
constexpr double kCardActionHeight = 40;
constexpr double kCardActionMargin = 20;
// The fold button's tag. onButton recognises that button by pointer, not by this tag.
constexpr int kCardFoldTag = 3;

// Icons are shown at the card's sizes (20 points on the action buttons, 14 on the chips),
// whatever size they were drawn at.
ui::Image cardIcon(const QString& name, double points)
{
    const ui::Image image = ui::Image::named(name);
    // A null or zero-width image is returned as it is, which also keeps the division below away
    // from zero.
    if (image.isNull() || image.qimage().width() <= 0)
        return image;
    // The scale is the pixel width over the wanted points. For example, a 60-pixel-wide icon at 20
    // points gets scale 3 and so shows 20 points wide.
    return ui::Image(image.qimage(), image.qimage().width() / points);
}
constexpr double kCardActionIconSize = 20;
constexpr double kCardChipIconSize = 14;

// Default icon for each chip index. configWithWork puts these back on every call before it swaps
// chip 3's icon and removes the icons of untitled chips.
constexpr const char* kCardChipIcons[] = {"workDetail_1", "workDetail_2", "workDetail_2", "workDetail_4", "workDetail_2", "workDetail_3"};

// The class icon is drawn white (for dark buttons); on the white card it takes the grey of the
// chips' other icons.
ui::Image cardChipIcon(const QString& name)
{
    const ui::Image icon = cardIcon(name, kCardChipIconSize);
    // Only the class icon is tinted. Every other name comes back as cardIcon made it.
    return name == u"cloudTeach_button_class" ? icon.tinted(ZVColorFromHexString(QStringLiteral("#999999"))) : icon;
}

} // namespace

ZVWorkListTableViewCell* ZVWorkListTableViewCell::createInstance() { return new ZVWorkListTableViewCell(); }

QColor ZVWorkListTableViewCell::actionTitleColor() { return ui::colors::black(); }

ZVWorkListTableViewCell::ZVWorkListTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();

    m_seperateView = new ui::View();
    m_seperateView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    content->addSubview(m_seperateView);

    m_workInfoView = ZVWorkInfoView::createInstance();
    m_workInfoView->setBackgroundColor(ui::colors::clear());
    m_workInfoView->line()->setHidden(true);
    m_workInfoView->job()->setHidden(true);
    // Each button's tag is the event number that onButton sends to the delegate: 2 for the operate
    // button, 7 for play, 5 for quick check, 6 for check work, 10 for details, 9 for start
    // learning and 11 for the last chip.
    m_workInfoView->operateButton()->setTag(2);
    m_workInfoView->allButton()->setTag(kCardFoldTag);
    m_workInfoView->operateButton()->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); },
                                               ui::ControlEvent::TouchUpInside, this);
    m_workInfoView->allButton()->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); },
                                           ui::ControlEvent::TouchUpInside, this);
    content->addSubview(m_workInfoView);

    m_audioView = new ZVAuidoPlayView();
    m_audioView->playButton()->setTag(7);
    m_audioView->playButton()->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); },
                                         ui::ControlEvent::TouchUpInside, this);
    content->addSubview(m_audioView);

    m_imageShowView = new ZVImageShowView();
    // Taps on attachment tiles come back through didSelectImageWithIndex.
    m_imageShowView->setDelegate(this);
    content->addSubview(m_imageShowView);

    m_dashLine = new ui::ImageView();
    m_dashLine->setImage(ui::Image::named(QStringLiteral("cloudTeach_img_ imaginaryLine")));
    content->addSubview(m_dashLine);

    m_fastCheck = makeActionButton(5, QStringLiteral("快速批改"), actionTitleColor());
    m_fastCheck->setImage(cardIcon(QStringLiteral("cloudTeach_img_fastCorrect"), kCardActionIconSize));
    // When selected, the icon becomes a clear fill, so the "已批阅" state shows its title without the
    // correction icon.
    m_fastCheck->setImage(ui::Image::filled(ui::colors::clear()), ui::ControlState::Selected);
    m_fastCheck->setTitle(QStringLiteral("已批阅"), ui::ControlState::Selected | ui::ControlState::Disabled);
    // Done, it no longer takes a tap, and its grey says so.
    m_fastCheck->setTitleColor(ZVColorFromHexString(QStringLiteral("#6E7177")), ui::ControlState::Selected | ui::ControlState::Disabled);
    m_fastCheck->setImageEdgeInsets({0, -10, 0, 0});
    m_checkWork = makeActionButton(6, QStringLiteral("检查作业"), actionTitleColor());
    m_checkWork->setImage(cardIcon(QStringLiteral("cloudTeach_img_checkHomework"), kCardActionIconSize));
    m_checkWork->setImageEdgeInsets({0, -10, 0, 0});
    m_checkDetail = makeActionButton(10, QStringLiteral("查看详情"), actionTitleColor());
    m_startLearn = makeActionButton(9, QStringLiteral("开始学习"), actionTitleColor());
    // The selected state swaps the title for "已过期".
    m_startLearn->setTitle(QStringLiteral("已过期"), ui::ControlState::Selected);

    m_buttonsBack = new ui::View();
    content->addSubview(m_buttonsBack);
    // Chips 0 to 2 form the left column and 3 to 5 the right one (see layoutSubviews). m_chipY
    // starts from the static rows.
    for (int i = 0; i < 6; ++i) {
        auto* chip = new ui::Button(ui::Button::Type::Custom);
        chip->titleLabel()->setFont(ui::Font::systemFont(12));
        chip->setTitleColor(ZVColorFromHexString(QStringLiteral("#798B9A")));
        chip->setImage(cardChipIcon(QString::fromLatin1(kCardChipIcons[i])));
        // The icon starts at the chip's own edge: a chip clips what lies outside it.
        chip->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        chip->setTitleEdgeInsets({0, 3, 0, 0});
        m_buttonsBack->addSubview(chip);
        m_chips[i] = chip;
        m_chipY[i] = kCardChipRows[i];
    }
    // Only the class chip (index 5) takes taps.
    m_chips[5]->setTag(11);
    m_chips[5]->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); },
                          ui::ControlEvent::TouchUpInside, this);
    // The done count lives in the chip area. layoutSubviews lays it over the right part of chip 3.
    m_stuNum = new ui::Label();
    m_stuNum->setFont(ui::Font::systemFont(13));
    m_buttonsBack->addSubview(m_stuNum);
}

// Buttons start with no frame. Only those that configWithWork marks as placed get one in
// layoutSubviews.
ui::Button* ZVWorkListTableViewCell::makeActionButton(int tag, const QString& title, const QColor& color)
{
    auto* button = new ui::Button(ui::Button::Type::Custom);
    button->setTag(tag);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setBackgroundImage(ui::Image::named(QStringLiteral("changeCourse_btn_setMainCourseBG")));
    button->setTitle(title);
    button->setTitleColor(color);
    button->addTarget([this](ui::Control* c) { onButton(static_cast<ui::Button*>(c)); }, ui::ControlEvent::TouchUpInside,
                      this);
    contentView()->addSubview(button);
    return button;
}

void ZVWorkListTableViewCell::resetAudioView() { m_audioView->reset(); }

void ZVWorkListTableViewCell::configWithWork(const std::shared_ptr<ZVWork>& workPtr)
{
    // A null work leaves the row showing whatever it showed before.
    if (!workPtr)
        return;
    ZVWork& work = *workPtr;
    // Without precomputed frames an all-default set is used, so m_frames is never null after a
    // configuration and layoutSubviews runs.
    m_frames = work.frames ? work.frames : std::make_shared<ZVWorkFrames>();
    const ZVWorkFrames& frames = *m_frames;
    const qint64 scene = work.scene;
    const qint64 role = work.role;
    const qint64 type = ZVWorkFormat::integerValue(work.taskType());
    // Types 5 and 6, courseware and blackboard notes, get a short card: no rule, no done count,
    // and no action buttons in most branches below.
    const bool shortType = type == 5 || type == 6;
    ui::Button* deleteButton = m_workInfoView->operateButton();
    ui::Button* foldButton = m_workInfoView->allButton();
    ui::Label* descripte = m_workInfoView->descripte();

    // 1. What the viewer's role may do.
    if (role == 3) {
        for (ui::View* v : std::initializer_list<ui::View*>{m_dashLine, m_fastCheck, m_checkWork, m_startLearn, deleteButton})
            v->setHidden(true);
        m_checkDetail->setHidden(scene != ZVWorkSceneList);
    } else if (role == 2) {
        for (ui::View* v : std::initializer_list<ui::View*>{m_dashLine, m_fastCheck, m_checkWork, m_checkDetail, deleteButton})
            v->setHidden(true);
        m_startLearn->setHidden(false);
    } else if (role == 1) {
        for (ui::View* v : std::initializer_list<ui::View*>{m_dashLine, m_fastCheck, m_checkWork, deleteButton})
            v->setHidden(false);
        m_checkDetail->setHidden(true);
        m_startLearn->setHidden(true);
    }

    // 2. Band; courseware and notes have no work below a rule.
    m_seperateView->setFrame(frames.seperateFrame);
    // This overrides whatever step 1 set on the rule: the rule shows for every role unless the
    // type is short.
    m_dashLine->setHidden(shortType);

    // 3. Publisher.
    ui::WebImage::setImageWithURL(m_workInfoView->head(), work.userIcon,
                                  ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_workInfoView->name()->setText(work.userName);
    m_workInfoView->job()->setText(work.userPosition);
    m_workInfoView->time()->setText(work.formatPublishTime());

    // 4. English words.
    if (type == 7) {
        m_workInfoView->englishIcon()->setHidden(false);
        m_workInfoView->english()->setHidden(false);
        m_workInfoView->english()->setText(work.englishWords);
        // The description sits 20 under the English words. Without words, a negative constraint
        // moves the description up into their room.
        m_workInfoView->setDescripteConstraint(ZVWorkInfoView::kEnglishDescriptionConstraint);
    } else {
        m_workInfoView->englishIcon()->setHidden(true);
        m_workInfoView->english()->setHidden(true);
        m_workInfoView->english()->setText(QString());
        m_workInfoView->setDescripteConstraint(ZVWorkInfoView::kPlainDescriptionConstraint);
    }

    // 5.–7. Description, head and folding (the button keeps its own selected state between
    // configurations). Only a text that two lines really cut is offered whole.
    descripte->setText(work.content());
    m_workInfoView->setFrame(frames.workInfoViewFrame);
    // Only the detail header measures the text, at the width the head is given, so list rows never
    // offer a fold.
    const bool longText = scene == ZVWorkSceneDetailHeader
        && ZVWorkInfoView::descriptionNeedsMoreThanTwoLines(work.content(), frames.workInfoViewFrame.width());
    foldButton->setHidden(scene == ZVWorkSceneList || scene == ZVWorkSceneEliteList);
    descripte->setNumberOfLines(2);
    if (scene == ZVWorkSceneDetailHeader) {
        foldButton->setHidden(!longText);
        // A long text starts folded to two lines and is shown whole (0 lines) only while the work
        // is marked expanded.
        descripte->setNumberOfLines(longText && work.contentExpand ? 0 : 2);
    }

    // 8.–9. Voice note and the chip area under it.
    // The fold button sits under a long text: whatever comes next leaves room for it.
    const double underText = scene == ZVWorkSceneDetailHeader && longText ? ZVWorkFrames::kUnderFoldGap : ZVWorkFrames::kPartGap;
    m_audioGap = underText;
    m_audioView->setHidden(ZVWorkFormat::isBlank(work.audio()));
    m_chipGap = m_audioView->isHidden() ? underText : ZVWorkFrames::kPartGap;

    // 10. Chips.
    m_chipY = kCardChipRows;
    for (int i = 0; i < 6; ++i) {
        m_chips[i]->setHidden(false);
        m_chips[i]->setImage(cardChipIcon(QString::fromLatin1(kCardChipIcons[i])));
    }
    m_stuNum->setHidden(false);
    const auto timeChip = [&] {
        m_chips[3]->setImage(cardChipIcon(QStringLiteral("childHomework_image_time")));
        m_chips[3]->setTitle(work.formatEndTime());
    };
    // In the detail header, chip 3 shows the end time, and the done count, the type chip and the
    // class chip are hidden.
    if (scene == ZVWorkSceneDetailHeader) {
        timeChip();
        m_stuNum->setHidden(true);
        m_chips[2]->setHidden(true);
        m_chips[5]->setHidden(true);
    }
    // A short card moves the course and lesson chips to row 0 and the type and class chips to row
    // 25, because chips 0 and 3 are hidden.
    if (shortType) {
        m_chips[2]->setHidden(false);
        m_chips[5]->setHidden(false);
        m_chips[0]->setHidden(true);
        m_chips[3]->setHidden(true);
        m_stuNum->setHidden(true);
        placeChip(1, 0);
        placeChip(4, 0);
        placeChip(2, 25);
        placeChip(5, 25);
    } else if (scene != ZVWorkSceneDetailHeader) {
        for (int i : {0, 2, 3, 5})
            m_chips[i]->setHidden(false);
        // In lists the done count is shown only to role 1.
        m_stuNum->setHidden(role != 1);
        placeChip(1, 25);
        placeChip(4, 25);
        placeChip(2, 55);
        placeChip(5, 55);
    }
    // Roles 2 and 3 get the end time in chip 3 in every scene, and never the done count or the
    // class chip.
    if (role == 2 || role == 3) {
        timeChip();
        m_stuNum->setHidden(true);
        m_chips[5]->setHidden(true);
    } else if (scene != ZVWorkSceneDetailHeader && !shortType) {
        // Role 1's list card uses chip 3 as the label "已参与学生" for the done count, which sits over
        // it.
        m_chips[3]->setImage(cardChipIcon(QStringLiteral("cloudTeach_button_class")));
        m_chips[3]->setTitle(QStringLiteral("已参与学生"));
        m_stuNum->setHidden(false);
    }
    const bool syncClassHasData = !ZVWorkFormat::isBlank(work.courseName()) && !ZVWorkFormat::isBlank(work.lessonName());
    // A synchronous class without both a course and a lesson name drops that row, and the type and
    // class chips move up from 55 to 25.
    if (type == 3 && !syncClassHasData) {
        m_chips[1]->setHidden(true);
        m_chips[4]->setHidden(true);
        placeChip(2, 25);
        placeChip(5, 25);
    } else if (!shortType) {
        m_chips[1]->setHidden(false);
        m_chips[4]->setHidden(false);
        placeChip(2, 55);
        placeChip(5, 55);
    }

    // 11. Chip titles.
    m_chips[1]->setTitle(work.courseName());
    m_chips[4]->setTitle(work.lessonName());
    m_chips[2]->setTitle(ZVWorkTaskTypeName(work.taskType()));
    const auto& classes = work.classes;
    const QString firstClass = classes.isEmpty() || !classes.first() ? QString() : classes.first()->className;
    // With two or more classes only the first name shows, followed by a marker. One class shows
    // its name alone, and no classes shows nothing.
    m_chips[5]->setTitle(classes.size() >= 2 ? QStringLiteral("%1···>>").arg(firstClass) : firstClass);
    // An icon says what its title is about: a chip with no title shows none.
    for (ui::Button* chip : m_chips)
        if (ZVWorkFormat::isBlank(chip->titleForState(ui::ControlState::Normal)))
            chip->setImage(ui::Image());
    // Counts that do not parse as numbers go through integerValue. The text is built from done and
    // total students.
    m_stuNum->setAttributedText(ZVWMLogic::stringFromDoneStu(int(ZVWorkFormat::integerValue(work.finishedCount())),
                                                             int(ZVWorkFormat::integerValue(work.studentCount()))));

    // 12. Attachments of courseware and blackboard notes.
    if (shortType && !work.resources.isEmpty() && frames.imageShowFrame) {
        m_imageShowView->setHidden(false);
        if (type == 5)
            m_imageShowView->displayCourseWare(work.resources, frames.imageShowFrame->imageFrames);
        else
            m_imageShowView->displayImages(work.resources, frames.imageShowFrame->imageFrames);
    } else {
        m_imageShowView->setHidden(true);
    }

    // 14. Action buttons (13, the rule, is placed at layout time).
    m_fastCheckPlaced = m_checkWorkPlaced = m_startLearnPlaced = m_checkDetailPlaced = false;
    const bool listScene = scene == ZVWorkSceneList || scene == ZVWorkSceneEliteList;
    if (role == 2 && listScene) {
        if (shortType) {
            m_checkDetail->setHidden(true);
            m_startLearn->setHidden(true);
        } else if (ZVWorkFormat::integerValue(work.finishStatus) != 0) {
            m_checkDetailPlaced = true;
            m_checkDetail->setHidden(false);
            m_startLearn->setHidden(true);
        } else {
            m_startLearnPlaced = true;
            m_startLearn->setHidden(false);
            m_startLearn->setSelected(ZVWorkFormat::integerValue(work.expireStatus()) == 0);
            m_checkDetail->setHidden(true);
        }
    } else if (role == 3) {
        if (listScene)
            m_checkDetail->setHidden(shortType);
        // Role 3 always reserves the right-hand slot, even where the button itself is hidden.
        m_checkDetailPlaced = true;
    } else if (role == 1) {
        if (shortType) {
            m_fastCheck->setHidden(true);
            m_checkWork->setHidden(true);
        } else {
            m_fastCheck->setHidden(false);
            m_checkWork->setHidden(false);
            m_fastCheckPlaced = m_checkWorkPlaced = true;
            // A correct status of 2 disables the button and selects it. It then reads "已批阅" in the
            // grey set for the selected-and-disabled state and takes no tap.
            const bool corrected = ZVWorkFormat::integerValue(work.correctStatus) == 2;
            m_fastCheck->setEnabled(!corrected);
            m_fastCheck->setSelected(corrected);
        }
    }
    // The detail header hides the grading controls, the rule and delete for every role. Their
    // places may still be reserved.
    if (scene == ZVWorkSceneDetailHeader) {
        for (ui::View* v : std::initializer_list<ui::View*>{m_fastCheck, m_checkWork, m_dashLine, deleteButton})
            v->setHidden(true);
    }
    // The elite list never shows classes.
    if (scene == ZVWorkSceneEliteList)
        m_chips[5]->setHidden(true);

    setNeedsLayout();
}

void ZVWorkListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // Before the first configuration there is nothing to lay out from.
    if (!m_frames)
        return;
    const double width = contentView()->bounds().width();
    // The head is laid out first, so the description's frame reflects the current text and line
    // count. Its bottom is then converted into cell coordinates.
    m_workInfoView->layoutIfNeeded();
    const double descBottom = m_workInfoView->frame().y() + m_workInfoView->descripte()->frame().maxY();

    m_audioView->setFrame({10, descBottom + m_audioGap, 300, ZVWorkFrames::kAudioHeight});
    // A hidden voice note takes no room: the chip area's gap is measured from the description
    // instead.
    const double aboveChips = m_audioView->isHidden() ? descBottom : m_audioView->frame().maxY();
    const ui::Rect& back = m_frames->buttonsBackFrame;
    m_buttonsBack->setFrame({back.x(), aboveChips + m_chipGap, back.width(), back.height()});

    const double half = back.width() / 2;
    // With a chip area 300 wide, half is 150. The left chips run from 10 with width 115, and the
    // right chips start at 130 with width 160.
    for (int i = 0; i < 6; ++i) {
        if (i < 3)
            m_chips[i]->setFrame({10, m_chipY[i], std::max(0.0, half - 35), kCardChipHeight});
        else
            m_chips[i]->setFrame({half - 20, m_chipY[i], std::max(0.0, half + 10), kCardChipHeight});
    }
    const ui::Rect partedIn = m_chips[3]->frame();
    const ui::Size count = m_stuNum->sizeThatFits({0, 0});
    // The count is sized to its text and right-aligned 90 in from chip 3's right edge. With chip 3
    // ending at 290, it starts at 200.
    m_stuNum->setFrame({partedIn.maxX() - 90, partedIn.y() + 3, count.width, count.height});

    double aboveRule = m_buttonsBack->frame().maxY();
    // Attachments go 10 under the chip area when shown, and the rule follows whichever comes last.
    if (!m_imageShowView->isHidden() && m_frames->imageShowFrame) {
        m_imageShowView->setFrame({0, aboveRule + 10, width, m_frames->imageShowFrame->showViewSize.height});
        aboveRule = m_imageShowView->frame().maxY();
    }
    m_dashLine->setFrame({0, aboveRule + 20, width, 1});

    const double top = m_dashLine->frame().maxY() + 10;
    // In a 375-wide cell the right-hand slot starts at 375 − 20 − 110 = 245, and quick check
    // starts at 245 − 20 − 110 = 115.
    const double rightX = width - kCardActionMargin - kCardActionWidth;
    const auto place = [&](ui::Button* button, bool placed, double x) {
        // Unplaced buttons get an empty frame, so a hidden button from a former work takes no
        // room.
        button->setFrame(placed ? ui::Rect(x, top, kCardActionWidth, kCardActionHeight) : ui::Rect());
    };
    place(m_checkWork, m_checkWorkPlaced, rightX);
    place(m_checkDetail, m_checkDetailPlaced, rightX);
    place(m_startLearn, m_startLearnPlaced, rightX);
    place(m_fastCheck, m_fastCheckPlaced, rightX - kCardActionMargin - kCardActionWidth);
}

void ZVWorkListTableViewCell::onButton(ui::Button* sender)
{
    qint64 event = sender->tag();
    // The fold button flips its own selected state before it reports, so the event names the state
    // just entered.
    if (sender == m_workInfoView->allButton()) {
        sender->setSelected(!sender->isSelected());
        event = sender->isSelected() ? ZVWorkListEventUnfold : ZVWorkListEventFold;
    }
    if (m_delegate)
        m_delegate->handleEvent(this, event, tag());
}

void ZVWorkListTableViewCell::didSelectImageWithIndex(ZVImageShowView*, qint64 index)
{
    if (m_delegate)
        m_delegate->didSelectImageAtRow(this, tag(), index);
}
