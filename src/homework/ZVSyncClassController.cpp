/*
 * Builds a non-scrolling table whose rows split the width two thirds to one third, and acts as its
 * own data source and delegate. The table exists only once createViewWithWidth has run;
 * reloadScores replaces the list and reloads only when a table is present. Each cell gets its two
 * bordered labels once, and they are found again by tag when the cell is reused.
 */
#include "ZVSyncClassController.h"

#include "Font.h"
#include "Label.h"
#include "TableViewCell.h"
#include "UIViewZV.h"
#include "ZVCommonFunctions.h"

namespace {
QColor syncClassBorder() { return ZVColorFromHexString(QStringLiteral("#a6b1bf")); }
QColor syncClassText() { return ZVColorFromHexString(QStringLiteral("#666666")); }
constexpr int kSyncNameTag = 301;
constexpr int kSyncScoreTag = 302;

ui::Label* syncClassLabel(const ui::Rect& frame, bool bordered)
{
    auto* label = new ui::Label(frame);
    label->setTextColor(syncClassText());
    label->setFont(ui::Font::systemFont(14));
    if (bordered) {
        label->setBorderWidth(0.5);
        label->setBorderColor(syncClassBorder());
    }
    return label;
}
} // namespace

ZVSyncClassController::ZVSyncClassController(QObject* parent) : QObject(parent) {}

ZVSyncClassController::~ZVSyncClassController()
{
    // The table is a view and can live on in a view tree after this controller is gone; cutting
    // both links stops it from calling back into a destroyed object.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void ZVSyncClassController::createViewWithWidth(double width)
{
    // E.g. width 300 gives 200 for the name column and 100 for the score. The table starts 0 tall,
    // so it shows nothing until its height is set, e.g. 40 + 3×30 = 130 for three games.
    m_left = width / 3 * 2;
    m_right = width / 3;
    m_tableView = new ui::TableView({0, 0, width, 0}, ui::TableViewStyle::Plain);
    m_tableView->setScrollEnabled(false);
    m_tableView->setBorderWidth(0.5);
    m_tableView->setBorderColor(syncClassBorder());
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->registerCell(QStringLiteral("Cell"), [](const QString& id) -> ui::TableViewCell* {
        auto* cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, id);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    auto* header = new ui::View({0, 0, m_left + m_right, kHeaderHeight});
    header->setBorderWidth(0.5);
    header->setBorderColor(syncClassBorder());
    header->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    // Labels start at 0.5 and are 0.5 narrower so they sit inside the header's 0.5 border; the
    // 30-tall labels are centred on the 40-tall header.
    ui::Label* game = syncClassLabel({0.5, 0, m_left - 0.5, 30}, false);
    game->setText(QStringLiteral("  同步课堂"));
    UIViewZV::setCenterY(game, kHeaderHeight / 2);
    header->addSubview(game);
    ui::Label* best = syncClassLabel({m_left, 0, m_right - 0.5, 30}, false);
    best->setText(QStringLiteral("  战绩"));
    UIViewZV::setCenterY(best, kHeaderHeight / 2);
    header->addSubview(best);
    m_tableView->setTableHeaderView(header);
}

void ZVSyncClassController::reloadScores(const QList<std::shared_ptr<ZVSynClassScore>>& scores)
{
    m_scores = scores;
    if (m_tableView)
        m_tableView->reloadData();
}

ui::TableViewCell* ZVSyncClassController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("Cell"), indexPath);
    // The row's two labels are made once per cell; a reused row only takes new texts.
    auto* name = qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(kSyncNameTag));
    auto* score = qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(kSyncScoreTag));
    // Both labels are added together, so a missing name marks a fresh cell.
    if (!name) {
        auto* row = new ui::View({0, 0, m_left + m_right, kRowHeight});
        name = syncClassLabel({0.5, 0, m_left - 0.5, kRowHeight}, true);
        name->setTag(kSyncNameTag);
        score = syncClassLabel({m_left, 0, m_right - 0.5, kRowHeight}, true);
        score->setTag(kSyncScoreTag);
        row->addSubview(name);
        row->addSubview(score);
        cell->contentView()->addSubview(row);
    }
    // A row past the end of the list or a null entry shows blank columns, just the two leading
    // spaces.
    const auto& s = indexPath.row < m_scores.size() ? m_scores[indexPath.row] : nullptr;
    name->setText(QStringLiteral("  %1").arg(s ? s->gameName : QString()));
    score->setText(QStringLiteral("  %1").arg(s ? s->maxScore : QString()));
    return cell;
}
