/*
 * Shows one store entry as a table: the entry's card with its open button, a horizontal strip of
 * screenshots, the app description and, for type "m"/"M", the class description. Descriptions are
 * HTML reduced to text with bold runs, and each collapses to three lines behind a "展开"/"收起" toggle
 * when it runs longer. Computing a row's height records whether its description overflows, and the
 * description cell reads that to place or hide its toggle. The open button pushes the screen
 * matching the entry's type.
 */
#include "ZVAppStoreDetailViewController.h"

#include "AttributedString.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "WebImage.h"
#include "ZVAppStoreListTableViewCell.h"
#include "ZVAppStoreViewController.h"
#include "ZVChildrenInfoInput.h"
#include "ZVCommonFunctions.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVLearnTable.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The label that measures descriptions as plain text, tags included.
double storeDetailTextHeight(const QString& text, double width, int lines)
{
    ui::Label probe;
    probe.setFont(ui::Font::systemFont(14));
    probe.setNumberOfLines(lines);
    probe.setText(text);
    return probe.sizeThatFits(ui::Size(width, 1e6)).height;
}

} // namespace

ui::AttributedString ZVAppStoreDetailViewController::attributedHTML(const QString& html, const QFont& font)
{
    // Keeps only the text and boldness of the HTML: each block of the parsed document becomes one
    // line joined by "\n", and an empty first block adds no leading newline.
    QTextDocument document;
    document.setHtml(html);
    ui::AttributedString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (out.length() > 0)
            out.append(QStringLiteral("\n"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QFont f = font;
            // Every fragment takes the given font, bold when its weight is at least Bold.
            f.setBold(fragment.charFormat().fontWeight() >= QFont::Bold);
            out.append(fragment.text(), f);
        }
    }
    return out;
}

ZVAppStoreDetailViewController::ZVAppStoreDetailViewController() = default;
ZVAppStoreDetailViewController::~ZVAppStoreDetailViewController() = default;

void ZVAppStoreDetailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // With no store info every field falls back to its default, so the name and both descriptions
    // are empty.
    const ZVStoreInfo info = m_storeInfo ? *m_storeInfo : ZVStoreInfo();
    // Names of nine or more characters are cut to their first eight: a ten-character name shows
    // eight, while an eight-character name stays whole.
    const QString name = info.storeName.size() >= 9 ? info.storeName.left(8) : info.storeName;
    setTitle(ZVAppStoreViewController::appCentreTitle(m_childrenInfo, name));
    m_appleDesc = info.applyDesc;
    m_classDesc = info.eliteSchoolInfo ? info.eliteSchoolInfo->classAbstract : QString();

    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    m_tableView->setTableFooterView(new ui::View(ui::Rect(0, 0, view()->width(), 10)));
    m_tableView->registerCell(QLatin1String(ZVAppStoreListTableViewCell::kReuseIdentifier), [this](const QString& reuse) {
        auto* cell = new ZVAppStoreListTableViewCell(reuse);
        // Each new card's open button pushes the entry's app screen.
        cell->openButton()->addTarget([this] { openLearnApp(); }, ui::ControlEvent::TouchUpInside, this);
        return cell;
    });
}

int ZVAppStoreDetailViewController::numberOfRowsInSection(ui::TableView*, int)
{
    // The fourth row, the class description, appears only for type "m" in either case.
    return m_storeInfo && m_storeInfo->type.toLower() == u"m" ? 4 : 3;
}

double ZVAppStoreDetailViewController::descriptionHeight(const QString& text, bool open, bool& pass) const
{
    const double width = m_tableView->width() - 30;
    const double full = storeDetailTextHeight(text, width, 0);
    const double threeLines = storeDetailTextHeight(text, width, 3);
    if (full == threeLines) {
        pass = false;
        return threeLines + 70;
    }
    pass = true;
    return (open ? full : threeLines) + 80;
}

double ZVAppStoreDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        return ZVAppStoreListTableViewCell::kHeight;
    case 1:
        // The screenshot row shrinks to nothing when the entry has no images.
        return m_storeInfo && !m_storeInfo->images.isEmpty() ? kPictureRowHeight : 0;
    case 2:
        // The pass flag written here is what descriptionCell reads to show or hide that row's
        // toggle.
        return descriptionHeight(m_appleDesc, m_open1, m_pass1);
    default:
        return descriptionHeight(m_classDesc, m_open2, m_pass2);
    }
}

ui::TableViewCell* ZVAppStoreDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell = static_cast<ZVAppStoreListTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVAppStoreListTableViewCell::kReuseIdentifier)));
        cell->setStoreInfo(m_storeInfo);
        cell->showOpenButton();
        return cell;
    }
    if (indexPath.row == 1)
        return pictureCell(tableView);
    return descriptionCell(tableView, indexPath.row);
}

ui::TableViewCell* ZVAppStoreDetailViewController::pictureCell(ui::TableView* tableView)
{
    // A reused picture cell is returned as is: its strip is filled only when the cell is first
    // built.
    if (ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell1")))
        return cell;
    auto* cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("cell1"));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setClipsToBounds(true);
    auto* strip = new ui::ScrollView(ui::Rect(0, 0, tableView->width(), 408));
    strip->setShowsHorizontalScrollIndicator(false);
    const auto pictures = m_storeInfo ? m_storeInfo->images : QList<std::shared_ptr<ZVRemoteImage>>();
    for (int i = 0; i < pictures.size(); ++i) {
        // Pictures 195 wide sit 211 apart after a 16-point margin, so the strip's content width is
        // 16 + 211 × count, 649 for three.
        auto* picture = new ui::ImageView(ui::Rect(16 + 211.0 * i, 14, 195, 348));
        picture->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#cfcfd2")));
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        ui::WebImage::setImageWithURL(picture, pictures[i] ? pictures[i]->url : QString());
        strip->addSubview(picture);
    }
    strip->setContentSize(ui::Size(16 + 211.0 * pictures.size(), 408));
    cell->contentView()->addSubview(strip);
    return cell;
}

ui::TableViewCell* ZVAppStoreDetailViewController::descriptionCell(ui::TableView* tableView, int row)
{
    const bool app = row == 2;
    const QString reuse = app ? QStringLiteral("cell2") : QStringLiteral("cell3");
    const QString text = app ? m_appleDesc : m_classDesc;
    const bool open = app ? m_open1 : m_open2;
    const bool pass = app ? m_pass1 : m_pass2;
    const double width = tableView->width() - 30;
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(reuse);
    // Heading, text and toggle are built once per cell, and the attributed text is set only then;
    // later passes change only the line count and the frames.
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, reuse);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto* heading = new ui::Label(ui::Rect(15, 15, 100, 20));
        heading->setFont(ui::Font::boldSystemFont(16));
        heading->setText(app ? QStringLiteral("应用详情") : QStringLiteral("班级详情"));
        cell->contentView()->addSubview(heading);
        auto* label = new ui::Label(ui::Rect(15, 50, width, 0));
        label->setTag(kTextTag);
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
        label->setAttributedText(attributedHTML(text, ui::Font::systemFont(14)));
        cell->contentView()->addSubview(label);
        auto* toggle = new ui::Button(ui::Rect(15, 0, 30, 20));
        toggle->setTag(kToggleTag);
        toggle->setTitleColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
        toggle->titleLabel()->setFont(ui::Font::systemFont(14));
        toggle->addTarget(
            [this, toggle, app] {
                if (app)
                    button1Click(toggle);
                else
                    button2Click(toggle);
            },
            ui::ControlEvent::TouchUpInside, cell);
        cell->contentView()->addSubview(toggle);
    }
    auto* label = static_cast<ui::Label*>(cell->contentView()->viewWithTag(kTextTag));
    auto* toggle = static_cast<ui::Button*>(cell->contentView()->viewWithTag(kToggleTag));
    // Only an overflowing, opened description shows every line; all others stop at three.
    label->setNumberOfLines(pass && open ? 0 : 3);
    label->setFrame(ui::Rect(15, 50, width, label->sizeThatFits(ui::Size(width, 1e6)).height));
    if (!pass) {
        toggle->setTitle(QString());
        return cell;
    }
    // An open description puts the toggle at the bottom of its row; a closed one puts it 5 points
    // below the three-line text.
    const double rowHeight = heightForRowAtIndexPath(tableView, {row, 0});
    ui::Rect frame = toggle->frame();
    frame.origin.y = open ? rowHeight - frame.height() : label->frame().maxY() + 5;
    toggle->setFrame(frame);
    toggle->setTitle(open ? QStringLiteral("收起") : QStringLiteral("展开"));
    return cell;
}

void ZVAppStoreDetailViewController::button1Click(ui::Button* sender)
{
    // The title shows the state before the tap: "展开" means closed, so the tap opens it, and "收起"
    // closes it. Reloading the row recomputes its height and its toggle.
    m_open1 = sender->titleForState(ui::ControlState::Normal) == u"展开";
    m_tableView->reloadRowsAtIndexPaths({{2, 0}}, ui::TableViewRowAnimation::None);
}

void ZVAppStoreDetailViewController::button2Click(ui::Button* sender)
{
    // The same for the class description in row 3.
    m_open2 = sender->titleForState(ui::ControlState::Normal) == u"展开";
    m_tableView->reloadRowsAtIndexPaths({{3, 0}}, ui::TableViewRowAnimation::None);
}

void ZVAppStoreDetailViewController::openLearnApp()
{
    ui::NavigationController* nav = navigationController();
    const QString type = m_storeInfo ? m_storeInfo->type : QString();
    // Without a navigation stack the open button does nothing.
    if (!nav)
        return;
    ui::ViewController* app = nullptr;
    // Only types "M" (exact case), "E" and "T" open a screen; any other type does nothing.
    if (type == u"M") {
        auto* timeline = new ZVEliteClassHomeViewController();
        timeline->setEliteId(m_storeInfo->eliteSchoolInfo ? m_storeInfo->eliteSchoolInfo->eliteId : QString());
        app = timeline;
    } else if (type == u"E" || type == u"T") {
        const QString className = type == u"E" ? QStringLiteral("ZVEnglishLearnViewController") : QStringLiteral("ZVImproveScoreViewController");
        ZVScreenArgs args;
        args.title = m_storeInfo->storeName;
        // "E" and "T" screens are created by class name from the registry, falling back to a
        // pending screen that carries the same name and arguments.
        app = ZVScreenRegistry::create(className, args);
        if (!app)
            app = new ZVPendingViewController(className, args);
    } else {
        return;
    }
    // The child information goes to whichever screen accepts it.
    if (auto* input = dynamic_cast<ZVChildrenInfoInput*>(app))
        input->setChildrenInfo(m_childrenInfo);
    nav->pushViewController(app, true);
}
