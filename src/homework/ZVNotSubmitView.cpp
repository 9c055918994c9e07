#include "ZVNotSubmitView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "UIViewZV.h"
#include "ZVCommonFunctions.h"

namespace {

// The fold button's text starts where the bar's other texts do (15 in from its left edge, the
// button itself starting 18 left of the bar), and its arrow follows the text, drawn as high as
// the text is.
constexpr double kMoreTitleX = 33;
constexpr double kMoreArrowGap = 3;
constexpr double kMoreArrowSide = 12;
// The names: under the title, one line of them 19 high when folded.
constexpr double kNamesTop = 48;
constexpr double kNamesLineHeight = 19;
constexpr double kUnbounded = 1e6;

ui::Image moreArrow(const QString& name)
{
    const ui::Image image = ui::Image::named(name);
    if (image.isNull() || image.size().height <= 0)
        return image;
    return ui::Image(image.qimage(), image.scale() * image.size().height / kMoreArrowSide);
}

} // namespace

ZVNotSubmitView::ZVNotSubmitView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    const double W = ui::Screen::mainScreen().size().width;
    setBackgroundColor(ui::colors::white());
    setBorderWidth(0.8);
    setBorderColor(ZVColorFromHexString(QStringLiteral("#dedede")));

    m_titleLabel = new ui::Label(ui::Rect(15, 16, 150, 15));
    m_titleLabel->setText(QStringLiteral("未提交"));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_titleLabel->setFont(ui::Font::systemFont(14));
    addSubview(m_titleLabel);

    m_detailLabel = new ui::Label(ui::Rect(15, m_titleLabel->frame().maxY() + 17, W - 85, 19));
    m_detailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#888f98")));
    m_detailLabel->setFont(ui::Font::systemFont(W < 375 ? 12 : 14));
    addSubview(m_detailLabel);

    m_moreButton = new ui::Button(ui::Button::Type::Custom);
    m_moreButton->setTitle(QStringLiteral("查看全部"));
    m_moreButton->setTitle(QStringLiteral("收起  "), ui::ControlState::Selected);
    m_moreButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#0079FF")));
    m_moreButton->titleLabel()->setFont(ui::Font::systemFont(12));
    m_moreButton->setImage(moreArrow(QStringLiteral("check_down")));
    m_moreButton->setImage(moreArrow(QStringLiteral("check_up")), ui::ControlState::Selected);
    m_moreButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    addSubview(m_moreButton);
    placeMoreArrow();

    m_warnButton = new ui::Button(ui::Button::Type::Custom);
    m_warnButton->setTitle(QStringLiteral("提醒交作业"));
    m_warnButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#555555")));
    m_warnButton->titleLabel()->setFont(ui::Font::systemFont(14));
    UIViewZV::addborderWidth(m_warnButton, 0.5, ZVColorFromHexString(QStringLiteral("#dedede")), 3);
    addSubview(m_warnButton);
    placeButtons();
}

void ZVNotSubmitView::placeButtons()
{
    const double below = m_detailLabel->frame().maxY();
    // 20 high about the centre of a 10-high row: the text and arrow are taller than 10 and
    // would be cut.
    m_moreButton->setFrame({-18, below + 5, 100, 20});
    m_warnButton->setFrame({15, below + 35, 108, 31});
}

void ZVNotSubmitView::setUnfolded(bool unfolded)
{
    m_moreButton->setSelected(unfolded);
    placeMoreArrow();
}

void ZVNotSubmitView::placeMoreArrow()
{
    const double arrowWidth = m_moreButton->currentImage().size().width;
    const double titleWidth =
        NSStringZV::sizeWIthFontHeight(m_moreButton->currentTitle(), m_moreButton->titleLabel()->font(), 20).width();
    // Laid out from the left: the text after the arrow's width, the arrow after the text.
    m_moreButton->setTitleEdgeInsets({0, kMoreTitleX - arrowWidth, 0, 0});
    m_moreButton->setImageEdgeInsets({0, kMoreTitleX + titleWidth + kMoreArrowGap, 0, 0});
}

double ZVNotSubmitView::layoutUnfolded(const QStringList& pieces)
{
    // Wrapped by the label, a line may end inside a name ("冯" at its end, "宇航" on the next),
    // which reads as two other names. The lines are made here instead, ended only where a piece
    // ends; a piece wider than a line alone is left to the label to wrap.
    const double width = ui::Screen::mainScreen().size().width - 85;
    m_detailLabel->setNumberOfLines(1);
    const auto fits = [&](const QString& line) {
        m_detailLabel->setText(line);
        return m_detailLabel->sizeThatFits({kUnbounded, 0}).width <= width;
    };
    QStringList lines;
    for (const QString& piece : pieces) {
        if (!lines.isEmpty() && fits(lines.last() + piece))
            lines.last() += piece;
        else
            lines.append(piece);
    }
    m_detailLabel->setNumberOfLines(0);
    m_detailLabel->setText(lines.join(u'\n'));
    const double h = m_detailLabel->sizeThatFits({width, 0}).height;
    m_detailLabel->setFrame({15, kNamesTop, width, h});
    placeButtons();
    return h + 143;
}

void ZVNotSubmitView::layoutFolded(qsizetype names, const std::function<QString(qsizetype)>& textShowing)
{
    // One line, never cut: a name cut short reads as another name, and a count cut at the
    // line's end would leave "业" alone on a second line. Whole names only, as many as fit
    // before the count.
    const double width = ui::Screen::mainScreen().size().width - 85;
    m_detailLabel->setNumberOfLines(1);
    for (qsizetype shown = names; shown >= 0; --shown) {
        m_detailLabel->setText(textShowing(shown));
        if (m_detailLabel->sizeThatFits({kUnbounded, 0}).width <= width)
            break;
    }
    m_detailLabel->setFrame({15, kNamesTop, width, kNamesLineHeight});
    placeButtons();
}
