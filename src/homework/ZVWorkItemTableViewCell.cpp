/*
 * Builds and fills the row under a homework card. The row has a first part, 63 tall, that holds
 * either the answer-form line or the entry line, and a second part that holds the tile grid and
 * the hint. configWithWorkItems shows or hides every part on each call and hands the grid its
 * files and the tile frames that ZVWorkItemFrames worked out. layoutSubviews then stacks the
 * second part under the first, or at the top when the first is hidden. The grid's height comes
 * from those frames, so they must match the items given.
 */
#include "ZVWorkItemTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVImageShowView.h"
#include "ZVWorkFormat.h"
#include "ZVWorkItemFrames.h"

#include <algorithm>
#include <iterator>

namespace {
// Must stay equal to the 63 that ZVWorkItemFrames counts for the first part. Otherwise the row
// height and what is drawn disagree.
constexpr double kItemFirstPartHeight = 63;
constexpr double kItemGridTop = 14;
} // namespace

ZVWorkItemTableViewCell* ZVWorkItemTableViewCell::createInstance() { return new ZVWorkItemTableViewCell(); }

ZVWorkItemTableViewCell::ZVWorkItemTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    const QColor orange = ZVColorFromHexString(QStringLiteral("#FC6C26"));
    m_firstPartView = new ui::View();
    contentView()->addSubview(m_firstPartView);

    m_workCommitType = new ui::View();
    m_firstPartView->addSubview(m_workCommitType);
    auto* formsTitle = new ui::Label(ui::Rect(15, 20, 80, 23));
    formsTitle->setFont(ui::Font::systemFont(14));
    formsTitle->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    formsTitle->setText(QStringLiteral("提交方式："));
    m_workCommitType->addSubview(formsTitle);
    // Three form buttons sit side by side, 62 apart, starting at x 95. They are labels only (no
    // interaction), and setCommitForms decides which ones show.
    for (int i = 0; i < 3; ++i) {
        auto* form = new ui::Button(ui::Rect(95 + i * 62, 20, 54, 23));
        form->titleLabel()->setFont(ui::Font::systemFont(13));
        form->setTitleColor(orange);
        form->setBorderWidth(1);
        form->setBorderColor(orange);
        form->setCornerRadius(4);
        form->setUserInteractionEnabled(false);
        form->setHidden(true);
        m_workCommitType->addSubview(form);
        m_formButtons[i] = form;
    }

    m_workItemView = new ui::View();
    m_workItemView->setHidden(true);
    auto* entry = new ui::Label(ui::Rect(15, 20, 260, 23));
    entry->setFont(ui::Font::systemFont(14));
    entry->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    entry->setText(QStringLiteral("Quilmo 挑战：点击查看题目 >"));
    m_workItemView->addSubview(entry);
    m_firstPartView->addSubview(m_workItemView);

    // The second part is placed in layoutSubviews under the first. The grid and the hint are laid
    // out inside it.
    m_secondPartView = new ui::View();
    contentView()->addSubview(m_secondPartView);
    m_tipLabel = new ui::Label();
    m_tipLabel->setFont(ui::Font::systemFont(12));
    m_tipLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_tipLabel->setText(QStringLiteral("点击图片进入课堂游戏"));
    m_tipLabel->setHidden(true);
    m_secondPartView->addSubview(m_tipLabel);
    m_secondPartView->addSubview(imageShowView());
}

ZVImageShowView* ZVWorkItemTableViewCell::imageShowView()
{
    // The constructor calls this before anything else can, so the grid always exists afterwards.
    // configWithWorkItems and layoutSubviews use the member directly because of this.
    if (!m_imageShowView)
        m_imageShowView = new ZVImageShowView();
    return m_imageShowView;
}

void ZVWorkItemTableViewCell::setCommitForms(qint64 mask)
{
    // Row index is the mask and holds the titles in button order. For example, mask 5 fills the
    // first two buttons with "图片" and "视频" and hides the third. Mask 0 hides all three.
    static const char* const kForms[8][3] = {
        {nullptr, nullptr, nullptr}, {"图片", nullptr, nullptr}, {"音频", nullptr, nullptr}, {"音频", "图片", nullptr},
        {"视频", nullptr, nullptr},  {"图片", "视频", nullptr},  {"音频", "视频", nullptr},  {"音频", "图片", "视频"},
    };
    // Out-of-range masks leave the buttons as a previous call set them.
    if (mask < 0 || mask > 7)
        return;
    for (int i = 0; i < 3; ++i) {
        const char* title = kForms[mask][i];
        // A null entry hides its button. A non-null entry both shows the button and retitles it,
        // so a reused row keeps no stale title.
        m_formButtons[i]->setHidden(!title);
        if (title)
            m_formButtons[i]->setTitle(QString::fromUtf8(title));
    }
}

QList<std::shared_ptr<ZVResourceModel>> ZVWorkItemTableViewCell::tileFiles(const QList<std::shared_ptr<ZVWorkItem>>& workItems,
                                                                          const QString& taskType)
{
    QList<std::shared_ptr<ZVResourceModel>> files;
    // Type 3 gathers the files of every item in item order and skips null items. Any other type
    // copies the first item's list, and an empty or null first item gives no files.
    if (ZVWorkFormat::integerValue(taskType) == 3) {
        for (const auto& item : workItems)
            if (item)
                files += item->files;
    } else if (!workItems.isEmpty() && workItems.first()) {
        files = workItems.first()->files;
    }
    return files;
}

void ZVWorkItemTableViewCell::configWithWorkItems(const QList<std::shared_ptr<ZVWorkItem>>& workItems, const QString& taskType,
                                                  const QString& requireCommitType,
                                                  const std::shared_ptr<ZVWorkItemFrames>& workItemFrames)
{
    const qint64 type = ZVWorkFormat::integerValue(taskType);
    // Null frames, or frames with no grid, give no tile frames and a grid height of 0, so the grid
    // takes no room.
    const std::shared_ptr<ZVImageShowFrame> tiles = workItemFrames ? workItemFrames->fileShowFrame : nullptr;
    const QList<ui::Rect> tileFrames = tiles ? tiles->imageFrames : QList<ui::Rect>();
    m_gridHeight = tiles ? tiles->showViewSize.height : 0;
    // Every part is set for every type, so a reused row shows nothing of its former homework.
    m_firstPartView->setHidden(type == 3);
    // With the first part hidden, the second part starts 6 from the top instead of at 63.
    m_secondPartViewTop = type == 3 ? 6 : 0;
    m_secondPartView->setHidden(workItems.isEmpty());
    m_tipLabel->setHidden(true);

    if (type == 3) {
        if (!workItems.isEmpty()) {
            // The tip is shown only when there are games to tap.
            m_imageShowView->displaySyncClass(tileFiles(workItems, taskType), tileFrames);
            m_imageShowView->setTag(2);
            m_tipLabel->setHidden(false);
        }
    } else if (type == 2) {
        // Type 2 shows only the entry line. Its second part stays hidden even with items.
        m_workCommitType->setHidden(true);
        m_workItemView->setHidden(false);
        m_secondPartView->setHidden(true);
    } else {
        m_workItemView->setHidden(true);
        // A blank requirement becomes mask 0, which hides every form. The check that follows then
        // hides the whole commit line.
        setCommitForms(ZVWorkFormat::isBlank(requireCommitType) ? 0 : ZVWorkFormat::integerValue(requireCommitType));
        // "提交方式：" with no form after it tells the reader nothing.
        m_workCommitType->setHidden(std::all_of(std::begin(m_formButtons), std::end(m_formButtons),
                                                [](const ui::Button* form) { return form->isHidden(); }));
        if (!workItems.isEmpty()) {
            m_imageShowView->displayFiles(tileFiles(workItems, taskType), tileFrames);
            m_imageShowView->setTag(2);
        }
    }
    setNeedsLayout();
}

void ZVWorkItemTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    m_firstPartView->setFrame({0, 0, b.width(), kItemFirstPartHeight});
    m_workCommitType->setFrame(m_firstPartView->bounds());
    m_workItemView->setFrame(m_firstPartView->bounds());
    // For example, the first part shown and an offset of 0 give a top of 63. Type 3, with its
    // first part hidden, gives 0 + 6 = 6.
    const double top = (m_firstPartView->isHidden() ? 0 : kItemFirstPartHeight) + m_secondPartViewTop;
    // The height is clamped at 0 so a row shorter than the top does not get a negative frame.
    m_secondPartView->setFrame({0, top, b.width(), std::max(0.0, b.height() - top)});
    m_imageShowView->setFrame({0, kItemGridTop, b.width(), m_gridHeight});
    // The hint sits 4 under the grid, inset 15 on each side.
    m_tipLabel->setFrame({15, m_imageShowView->frame().maxY() + 4, std::max(0.0, b.width() - 30), 20});
}
