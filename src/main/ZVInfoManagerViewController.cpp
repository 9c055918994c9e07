/*
 * Manages the school information screen. Section 0 is the badge row, with a 48-point picture
 * accessory; section 1 has one row per kSchoolFields entry showing its title and current value.
 * m_values starts from the samples in table order, so row, field index and value index are the
 * same number. Tapping the badge opens a photo picker, and the first picked file's thumbnail
 * becomes m_badge. Tapping a field pushes a text editor whose result is written back into
 * m_values. Both paths then reload the table.
 */
#include "ZVInfoManagerViewController.h"

#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVFileLocalPath.h"
#include "ZVFileModel.h"
#include "ZVPlainTable.h"
#include "ZVTextViewViewController.h"

#include <QPointer>

namespace {
// One row of school information: its label, the title of its editor and the value it starts with.
struct SchoolField {
    const char* title;
    const char* editor;
    const char* sample;
};
const SchoolField kSchoolFields[] = {
    {"机构名称", "修改学校名", "Zarvo实验小学"},
    {"学校简介", "修改学校简介", "一所注重素质教育的现代化小学"},
    {"地区", "修改学校地址", "上海市浦东新区"},
    {"校训", "修改学校校训", "勤学 守礼 求真 创新"},
    {"校长", "修改学校校长", "王建国"},
};
} // namespace

ZVInfoManagerViewController::ZVInfoManagerViewController()
{
    for (const auto& field : kSchoolFields)
        m_values << QString::fromUtf8(field.sample);
}

QStringList ZVInfoManagerViewController::fieldTitles()
{
    QStringList titles;
    for (const auto& field : kSchoolFields)
        titles << QString::fromUtf8(field.title);
    return titles;
}

QString ZVInfoManagerViewController::editorTitle(int field)
{
    // Out-of-range indexes, such as -1 or 5, get an empty title.
    return field >= 0 && field < int(std::size(kSchoolFields)) ? QString::fromUtf8(kSchoolFields[field].editor) : QString();
}

void ZVInfoManagerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("信息管理"));
    m_tableView = ZVPlainTable::addTo(this, this, this);
}

int ZVInfoManagerViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    return section == 0 ? 1 : int(std::size(kSchoolFields));
}

ui::TableViewCell* ZVInfoManagerViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("badge"));
        if (!cell) {
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("badge"));
            auto* picture = new ui::ImageView();
            picture->setFrame({0, 0, 48, 48});
            picture->setTag(kBadgeTag);
            picture->setContentMode(ui::ContentMode::ScaleAspectFill);
            picture->setClipsToBounds(true);
            cell->setAccessoryView(picture);
        }
        cell->textLabel()->setText(QStringLiteral("校徽"));
        // The accessory is the image view made with the cell, so the cast holds for every badge
        // cell.
        auto* picture = static_cast<ui::ImageView*>(cell->accessoryView());
        // A null m_badge means no photo has been picked yet, so the bundled logo shows.
        picture->setImage(m_badge.isNull() ? ui::Image::named(QStringLiteral("myInfo_about_zarvo_logo")) : ui::Image(m_badge));
        return cell;
    }
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("field"));
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("field"));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(fieldTitles().value(indexPath.row));
    cell->detailTextLabel()->setText(m_values.value(indexPath.row));
    return cell;
}

void ZVInfoManagerViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0)
        chooseBadge();
    else
        editField(indexPath.row);
}

void ZVInfoManagerViewController::chooseBadge()
{
    // A new picker is made on each tap. The destroyed connection below is owned by the picker, so
    // it is dropped if the picker goes first.
    auto* picker = new ui::PhotoPickerController(1, this);
    // The picker holds its delegate weakly: it must not report to a screen that has gone.
    connect(this, &QObject::destroyed, picker, [picker] { picker->setPickerDelegate(nullptr); });
    if (auto* nav = navigationController())
        nav->presentViewController(picker, true);
    else
        presentViewController(picker, true);
}

void ZVInfoManagerViewController::didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    const auto files = ZVFileLocalPath::saveFilelist(assets);
    // An empty list or a null first file leaves the badge unchanged.
    if (files.isEmpty() || !files.first())
        return;
    m_badge = files.first()->thumbnail;
    m_tableView->reloadData();
}

void ZVInfoManagerViewController::editField(int field)
{
    // Also guards the m_values[field] write in the callback.
    if (field < 0 || field >= m_values.size())
        return;
    auto* editor = new ZVTextViewViewController();
    editor->setTitle(editorTitle(field));
    editor->textView()->setText(m_values.value(field));
    // The editor may call back after this screen is gone; the QPointer then reads null and the
    // callback does nothing.
    QPointer<ZVInfoManagerViewController> self(this);
    editor->setResustBlock([self, field](const QString& text) {
        if (!self)
            return;
        self->m_values[field] = text;
        self->m_tableView->reloadData();
    });
    // Without a navigation controller the editor is deleted at once, so its callback never runs.
    if (auto* nav = navigationController())
        nav->pushViewController(editor, true);
    else
        delete editor;
}
