/*
 * The head of a homework card or of an answer row: avatar, name, job and time, a rule, the operate
 * button at the right (删除 on a card, the grade's oval on an answer), the English words with their
 * icon, the description with its 全文/收起 button, and four grade buttons A to D. The static measuring
 * functions use the same fonts and widths as layoutSubviews, so a layout can work out heights
 * without building a view. configScore and the grade taps both go through selectScore, which keeps
 * one grade selected. layoutSubviews sets the operate button's and the time's frames before
 * placeScores reads them.
 */
#include "ZVWorkInfoView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "TextLayout.h"
#include "ZVCommonFunctions.h"
#include "ZVTouchArea.h"
#include "ZVWMLogic.h"

#include <algorithm>

namespace {
// Fixed places inside the head, left to right and top to bottom.
constexpr double kInfoLeft = 10;
constexpr double kInfoTextLeft = 60;
constexpr double kInfoDescriptionFont = 14;
constexpr double kInfoEnglishFont = 16;
// The English text starts 25 past kInfoLeft, clear of the 20-wide icon laid at kInfoLeft: the icon
// spans 10 to 30 and the text starts at 35.
constexpr double kInfoEnglishLeft = kInfoLeft + 25;
// The button at the right: 删除 on a card, the grade's oval on an answer.
constexpr ui::Size kOperateSize{50, 36};
} // namespace

ZVWorkInfoView* ZVWorkInfoView::createInstance() { return new ZVWorkInfoView(); }

ZVWorkInfoView::ZVWorkInfoView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    m_head = new ui::ImageView(ui::Rect(kInfoLeft, 15, 40, 40));
    m_head->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    // A corner radius of half the 40-point side, with clipping, makes the avatar round.
    m_head->setCornerRadius(20);
    m_head->setClipsToBounds(true);
    addSubview(m_head);

    m_name = new ui::Label();
    m_name->setFont(ui::Font::systemFont(15));
    m_name->setTextColor(ZVColorFromHexString(QStringLiteral("#5477A7")));
    addSubview(m_name);

    m_job = new ui::Label();
    m_job->setFont(ui::Font::systemFont(12));
    m_job->setTextColor(ZVColorFromHexString(QStringLiteral("#798B9A")));
    addSubview(m_job);

    m_time = new ui::Label();
    m_time->setFont(ui::Font::systemFont(12));
    m_time->setTextColor(ZVColorFromHexString(QStringLiteral("#A6B1BF")));
    addSubview(m_time);

    m_line = new ui::View();
    m_line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e5e5e5")));
    addSubview(m_line);

    m_operateButton = new ui::Button(ui::Button::Type::Custom);
    m_operateButton->setTitle(QStringLiteral("删除"));
    m_operateButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_operateButton->titleLabel()->setFont(ui::Font::systemFont(13));
    addSubview(m_operateButton);
    ZVTouchArea::extend(m_operateButton);

    m_dashLine = new ui::ImageView();
    m_dashLine->setImage(ui::Image::named(QStringLiteral("cloudTeach_img_ imaginaryLine")));
    m_dashLine->setHidden(true);
    addSubview(m_dashLine);

    m_englishIcon = new ui::ImageView();
    m_englishIcon->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_word_horn")));
    addSubview(m_englishIcon);

    m_english = new ui::Label();
    m_english->setFont(ui::Font::systemFont(kInfoEnglishFont));
    m_english->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_english->setNumberOfLines(0);
    addSubview(m_english);

    m_descripte = new ui::Label();
    m_descripte->setFont(ui::Font::systemFont(kInfoDescriptionFont));
    m_descripte->setTextColor(ZVColorFromHexString(QStringLiteral("#081424")));
    // The description starts capped at two lines; layoutSubviews measures it with whatever line
    // count the label has, so its height follows that cap.
    m_descripte->setNumberOfLines(2);
    addSubview(m_descripte);

    m_allButton = new ui::Button(ui::Button::Type::Custom);
    m_allButton->setTitle(QStringLiteral("全文"));
    m_allButton->setTitle(QStringLiteral("收起"), ui::ControlState::Selected);
    m_allButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#5477A7")));
    m_allButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_allButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    addSubview(m_allButton);

    m_englishScore = new ui::Label();
    m_englishScore->setTextColor(ZVWMLogic::colorWithPatternImage(QStringLiteral("workmanager_image_orangeOval")));
    m_englishScore->setTextAlignment(ui::TextAlignment::Center);
    m_englishScore->setHidden(true);
    addSubview(m_englishScore);

    // Button i carries tag i and the title 'A'+i (A, B, C, D), and stays hidden until
    // setScoresHidden(false).
    for (int i = 0; i < 4; ++i) {
        auto* grade = new ui::Button(ui::Button::Type::Custom);
        grade->setTag(i);
        grade->setTitle(QString(QChar(u'A' + i)));
        grade->setBackgroundImage(ui::Image::named(QStringLiteral("workmanager_image_oval")));
        grade->setBackgroundImage(ui::Image::named(QStringLiteral("workmanager_image_orangeOval")), ui::ControlState::Selected);
        grade->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
        grade->setTitleColor(ui::colors::white(), ui::ControlState::Selected);
        grade->setHidden(true);
        grade->addTarget(
            [this, i] {
                // The tap selects the grade here before the delegate hears of it, so the delegate
                // finds the view already showing that grade.
                selectScore(i);
                if (m_delegate)
                    m_delegate->didSelectScoreWithIndex(this, i);
            },
            ui::ControlEvent::TouchUpInside, this);
        addSubview(grade);
        ZVTouchArea::extend(grade);
        m_scores.append(grade);
    }
}

void ZVWorkInfoView::setDescripteConstraint(double constant)
{
    m_descripteConstraint = constant;
    setNeedsLayout();
}

double ZVWorkInfoView::descriptionHeight(const QString& text, double viewWidth, int lines)
{
    // An empty text measures 0, matching layoutSubviews, which gives an empty description no
    // height.
    if (text.isEmpty())
        return 0;
    ui::TextLayout::Style style;
    style.font = ui::Font::systemFont(kInfoDescriptionFont);
    // A line count of 0 measures the whole text; 2 gives the height of the folded description.
    style.numberOfLines = lines;
    // Width w-15 is the same textWidth that layoutSubviews gives the description label.
    return ui::TextLayout::measure(ui::AttributedString(text), style, std::max(0.0, viewWidth - 15)).height;
}

double ZVWorkInfoView::englishHeight(const QString& text, double viewWidth)
{
    if (text.isEmpty())
        return 0;
    ui::TextLayout::Style style;
    style.font = ui::Font::systemFont(kInfoEnglishFont);
    style.numberOfLines = 0;
    // Width w-5-35 matches the frame layoutSubviews gives the English label.
    return ui::TextLayout::measure(ui::AttributedString(text), style, std::max(0.0, viewWidth - 5 - kInfoEnglishLeft)).height;
}

bool ZVWorkInfoView::descriptionNeedsMoreThanTwoLines(const QString& text, double viewWidth)
{
    // The half-point margin keeps rounding from showing the fold button for a text that fits in
    // two lines: a two-line height of 34 against a whole height of 34.2 gives false.
    return descriptionHeight(text, viewWidth, 0) > descriptionHeight(text, viewWidth, 2) + 0.5;
}

void ZVWorkInfoView::placeScores()
{
    // The grades open to the left of the operate button, level with it. Where they would reach
    // over the time (a date and hour are wider than the room a narrow phone leaves there), they
    // move up beside the name, a little smaller and closer, so the time stays readable.
    constexpr double kStep = 46, kSize = 36, kRaisedSize = 24, kRaisedStep = 38, kClear = 8, kNameClear = 4;
    // The grades end 10 left of the operate button: with w=375 the button's x is 315, so end is
    // 305.
    const double end = m_operateButton->frame().x() - 10;
    // Grade 0 (A) sits rightmost and the last one (D) leftmost, each `step` further left.
    const double last = double(m_scores.size() - 1);
    const bool shown = std::any_of(m_scores.begin(), m_scores.end(), [](const ui::Button* b) { return !b->isHidden(); });
    // The time label's frame is 200 wide, so its right edge is taken as the text's fitting width,
    // capped at that frame.
    const double timeRight = kInfoTextLeft + std::min(m_time->sizeThatFits({0, 0}).width, m_time->frame().width());
    // Worked: the leftmost grade's left edge is 305-3*46-36=131; a time 80 wide ends at 140, and
    // 131 < 140+8, so the grades are raised. Raised, the edge becomes 305-3*38-24=167.
    const bool raised = shown && !m_time->text().isEmpty() && end - last * kStep - kSize < timeRight + kClear;
    const double size = raised ? kRaisedSize : kSize;
    const double step = raised ? kRaisedStep : kStep;
    // Raised, the centre is 2 above the time's top minus half a size: 37-2-12=23, so the grades
    // span 11 to 35, level with the name at 15 to 35.
    const double midY = raised ? m_time->frame().y() - 2 - size / 2 : m_operateButton->frame().midY();
    for (int i = 0; i < m_scores.size(); ++i) {
        const double right = end - step * i;
        m_scores[i]->setFrame({right - size, midY - size / 2, size, size});
    }
    if (raised) {
        // A name too long for what is left beside the grades is cut, not covered.
        const double left = end - last * step - size - kNameClear;
        if (m_name->frame().maxX() > left)
            m_name->setFrame({m_name->frame().x(), m_name->frame().y(), std::max(0.0, left - m_name->frame().x()), m_name->frame().height()});
    }
}

void ZVWorkInfoView::setScoresHidden(bool hidden)
{
    for (ui::Button* grade : std::as_const(m_scores))
        grade->setHidden(hidden);
    setNeedsLayout();
}

void ZVWorkInfoView::configScore(const QString& score)
{
    bool ok = false;
    const int index = score.toInt(&ok);
    // An empty score or "-1" clears the grade and shows the grey 评分 oval; "0" to "3" select A to
    // D, so "2" shows C on an orange oval.
    if (score.isEmpty() || (ok && index == -1)) {
        selectScore(-1);
        m_operateButton->setTitle(QStringLiteral("评分"));
        m_operateButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#999999")));
        m_operateButton->setBackgroundImage(ZVWMLogic::gradeOval(kOperateSize, false));
    } else if (ok && index >= 0 && index <= 3) {
        selectScore(index);
        m_operateButton->setTitle(QString(QChar(u'A' + index)));
        m_operateButton->setTitleColor(ui::colors::white());
        m_operateButton->setBackgroundImage(ZVWMLogic::gradeOval(kOperateSize, true));
    }
    // Any other value leaves the grade as it is.
}

void ZVWorkInfoView::selectScore(qint64 index)
{
    // An index past the last grade changes nothing, not even the current selection; a negative one
    // clears every grade.
    if (index >= m_scores.size())
        return;
    for (ui::Button* grade : std::as_const(m_scores))
        grade->setSelected(false);
    if (index < 0) {
        m_currentSelectIndex = -1;
        return;
    }
    m_scores[index]->setSelected(true);
    m_currentSelectIndex = index;
}

void ZVWorkInfoView::layoutSubviews()
{
    const double w = bounds().width();
    m_head->setFrame({kInfoLeft, 15, 40, 40});
    // The name is capped at w-200 wide so the job label (100 wide, 8 after the name) keeps its
    // room.
    const double nameWidth = std::min(m_name->sizeThatFits({0, 0}).width, std::max(0.0, w - 200));
    m_name->setFrame({kInfoTextLeft, 15, nameWidth, 20});
    m_job->setFrame({m_name->frame().maxX() + 8, 15, 100, 20});
    m_time->setFrame({kInfoTextLeft, 37, 200, 16});
    m_line->setFrame({kInfoLeft, 64, std::max(0.0, w - 2 * kInfoLeft), 0.5});
    // The operate button is 50 wide at w-60, leaving 10 points at the right edge.
    m_operateButton->setFrame({w - 60, 17, kOperateSize.width, kOperateSize.height});
    placeScores();
    m_englishScore->setFrame({w - 5 - 50, 10, 50, 30});

    const double textWidth = std::max(0.0, w - 15);
    m_englishIcon->setFrame({kInfoLeft, kEnglishTop + 2, 20, 20});
    const double englishLeft = kInfoEnglishLeft;
    const double englishHeight =
        m_english->text().isEmpty() ? 0 : m_english->sizeThatFits({std::max(0.0, w - 5 - englishLeft), 0}).height;
    m_english->setFrame({englishLeft, kEnglishTop, std::max(0.0, w - 5 - englishLeft), englishHeight});

    // With no English words the label's height is 0, so the description starts at kEnglishTop plus
    // the constraint, the same top ZVWorkFrames measures for a plain description.
    const double top = m_english->frame().maxY() + m_descripteConstraint;
    const double descHeight = m_descripte->text().isEmpty() ? 0 : m_descripte->sizeThatFits({textWidth, 0}).height;
    m_descripte->setFrame({kInfoLeft, top, textWidth, descHeight});
    // The fold button hangs kFoldGap under the description, whether the description is cut to two
    // lines or whole.
    m_allButton->setFrame({kInfoLeft, m_descripte->frame().maxY() + kFoldGap, 50, kFoldHeight});
    // The dashed rule lies along the bottom point of the view and stays hidden until it is shown.
    m_dashLine->setFrame({0, bounds().height() - 1, w, 1});
}
