/*
 * Runs the settings table from five saved booleans and a push flag. viewDidLoad reads the choices
 * from the "setting" dictionary, and the switches update them as they change. viewDidDisappear
 * writes all five back. The three announcement switches depend on each other through their
 * setters, which reload section 1 when they force a partner's value. Section 1 has rows only while
 * push registration reports a type, and this is rechecked on every appearance after the first. The
 * cache row totals the file store and the document converter's cache. Clearing it also wipes the
 * word database and the image disk cache. Signing out asks the server first, then forgets the
 * credentials and shows the login root.
 */
#include "ZVMySettingViewController.h"

#include "Button.h"
#include "Color.h"
#include "DocumentConverter.h"
#include "Font.h"
#include "ImageLoader.h"
#include "Label.h"
#include "PushService.h"
#include "Switch.h"
#include "TableView.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ZVAppRoot.h"
#include "ZVBaseHTTPParam.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVFileLocalPath.h"
#include "ZVError.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVLoginCredentials.h"
#include "ZVMySettingSwitchCell.h"
#include "ZVUserHTTPTool.h"

namespace {
const QString kSettingKey = QStringLiteral("setting");
const QColor kSettingGrey(153, 153, 153);
} // namespace

// Sizes below 810001 bytes show as KB and larger ones as MB, both with two decimals. For example,
// 512000 bytes gives "500.00 KB", 810000 gives "791.02 KB" and 2097152 gives "2.00 MB".
QString ZVMySettingViewController::cacheSizeText(qint64 bytes)
{
    if (bytes < 810001)
        return QString::asprintf("%.2f KB", double(bytes) / 1024.0);
    return QString::asprintf("%.2f MB", double(bytes) / 1048576.0);
}

// Push counts as allowed when the shared push service reports any registered type. Zero types
// empties section 1 and makes the status row read 未开启.
bool ZVMySettingViewController::pushAllowed() { return platform::PushService::shared().registeredTypes() != 0; }

// Built on first call and added to the view. The 64-point shorter height holds only until
// viewDidLayoutSubviews sets the full bounds.
ui::TableView* ZVMySettingViewController::tableView()
{
    if (!m_tableView) {
        const ui::Rect b = view()->bounds();
        m_tableView = new ui::TableView({0, 0, b.width(), b.height() - 64}, ui::TableViewStyle::Grouped);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->setTableFooterView(new ui::View());
        m_tableView->setBackgroundColor(QColor(244, 244, 244));
        view()->addSubview(m_tableView);
    }
    return m_tableView;
}

void ZVMySettingViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(QStringLiteral("设置"));
    view()->setBackgroundColor(ui::colors::white());
    // A key absent from the stored map reads as false, so a first run starts with every switch
    // off.
    const QVariantMap setting = platform::UserDefaults::standard().dictionaryForKey(kSettingKey);
    m_noticeOpen = setting.value(QStringLiteral("notice")).toBool();
    m_soundOpen = setting.value(QStringLiteral("sound")).toBool();
    m_shockOpen = setting.value(QStringLiteral("shock")).toBool();
    m_uploadOpen = setting.value(QStringLiteral("upload")).toBool();
    m_downloadOpen = setting.value(QStringLiteral("download")).toBool();
    // m_first tells viewDidAppear to skip its first call, because the push state and table were
    // just set here.
    m_first = true;
    m_open = pushAllowed();
    tableView();
}

void ZVMySettingViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // Later appearances recheck push registration, since it can change while the screen is hidden.
    // The reload then adds or removes the rows of section 1.
    if (m_first) {
        m_first = false;
        return;
    }
    m_open = pushAllowed();
    tableView()->reloadData();
}

void ZVMySettingViewController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    // The view has its final size only once it is in the stack.
    const ui::Rect b = view()->bounds();
    tableView()->setFrame({0, 0, b.width(), b.height()});
}

void ZVMySettingViewController::viewDidDisappear(bool animated)
{
    // Choices are stored only when the screen disappears. The map under "setting" is replaced by
    // exactly these five keys.
    ui::ViewController::viewDidDisappear(animated);
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(QVariantMap{{QStringLiteral("notice"), m_noticeOpen},
                                   {QStringLiteral("sound"), m_soundOpen},
                                   {QStringLiteral("shock"), m_shockOpen},
                                   {QStringLiteral("upload"), m_uploadOpen},
                                   {QStringLiteral("download"), m_downloadOpen}},
                       kSettingKey);
    defaults.synchronize();
}

// Redraws the three announcement rows so a value forced by a setter shows on the partner switch
// too.
void ZVMySettingViewController::reloadAnnouncements() { tableView()->reloadSections({1}, ui::TableViewRowAnimation::None); }

// Turning the notice on leaves sound and vibration as they were, with no reload, because the
// tapped switch already shows on. Only the off case changes and redraws the other two.
void ZVMySettingViewController::setNoticeOpen(bool on)
{
    m_noticeOpen = on;
    if (!on) {
        m_soundOpen = false;
        m_shockOpen = false;
        reloadAnnouncements();
    }
}

void ZVMySettingViewController::setSoundOpen(bool on)
{
    m_soundOpen = on;
    // The reload happens only when the notice had to be forced. For example, with the notice off
    // and sound tapped on, m_noticeOpen becomes true and section 1 redraws with both switches on.
    if (on && !m_noticeOpen) {
        m_noticeOpen = true;
        reloadAnnouncements();
    }
}

// Applies the same rule as setSoundOpen, for the vibration switch.
void ZVMySettingViewController::setShockOpen(bool on)
{
    m_shockOpen = on;
    if (on && !m_noticeOpen) {
        m_noticeOpen = true;
        reloadAnnouncements();
    }
}

// Tags are the row indexes of section 1: 0 is the notice, 1 is sound and 2 is vibration. Any other
// tag is ignored.
void ZVMySettingViewController::switchValueChange(ui::Switch* sender)
{
    switch (sender->tag()) {
    case 0: setNoticeOpen(sender->isOn()); break;
    case 1: setSoundOpen(sender->isOn()); break;
    case 2: setShockOpen(sender->isOn()); break;
    default: break;
    }
}

// Both traffic rows share the cell3 identifier, so only the tag tells them apart: 1 is upload and
// 2 is download. The tag is reassigned every time the cell is configured.
void ZVMySettingViewController::loadValueChange(ui::Switch* sender)
{
    if (sender->tag() == 1)
        m_uploadOpen = sender->isOn();
    else if (sender->tag() == 2)
        m_downloadOpen = sender->isOn();
}

// Section 0 is the status row and section 1 holds the announcement switches only while push is
// allowed. Section 2 has the network test, two traffic prompts and the cache row, and section 3
// has the sign-out button.
int ZVMySettingViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    switch (section) {
    case 0: return 1;
    case 1: return m_open ? 3 : 0;
    case 2: return 4;
    default: return 1;
    }
}

ui::TableViewCell* ZVMySettingViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // The table's current width places the right labels and sizes the sign-out button.
    const double w = tableView->frame().width();
    const int section = indexPath.section;
    const int row = indexPath.row;
    // Finds the grey right-aligned label by kRightLabelTag and creates it only if absent, so a
    // reused cell never gets a second label. The frame and font given here apply only when the
    // label is created.
    auto rightLabel = [&](ui::TableViewCell* cell, const ui::Rect& frame, double size) {
        auto* label = qobject_cast<ui::Label*>(cell->contentView()->viewWithTag(kRightLabelTag));
        if (!label) {
            label = new ui::Label(frame);
            label->setTag(kRightLabelTag);
            label->setFont(ui::Font::systemFont(size));
            label->setTextColor(kSettingGrey);
            label->setTextAlignment(ui::TextAlignment::Right);
            cell->contentView()->addSubview(label);
        }
        return label;
    };
    // The action is attached once, when the cell is created, so the handler depends on the
    // identifier: cell1 goes to switchValueChange and cell3 to loadValueChange. Tag, state and
    // text are reset on every reuse, which is how the handlers learn the row from the tag.
    auto switchCell = [&](const QString& identifier, int tag, const QString& text, bool on, bool announcement) {
        auto* cell = static_cast<ZVMySettingSwitchCell*>(tableView->dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = new ZVMySettingSwitchCell(ui::TableViewCellStyle::Default, identifier);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            ui::Switch* toggle = cell->switchView();
            if (announcement)
                toggle->addTarget([this](ui::Control* c) { switchValueChange(static_cast<ui::Switch*>(c)); }, ui::ControlEvent::ValueChanged, this);
            else
                toggle->addTarget([this](ui::Control* c) { loadValueChange(static_cast<ui::Switch*>(c)); }, ui::ControlEvent::ValueChanged, this);
        }
        cell->switchView()->setTag(tag);
        cell->switchView()->setOn(on);
        cell->textLabel()->setText(text);
        return static_cast<ui::TableViewCell*>(cell);
    };
    auto plainCell = [&](const QString& identifier) {
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        return cell;
    };

    if (section == 0) {
        ui::TableViewCell* cell = plainCell(QStringLiteral("cell0"));
        cell->textLabel()->setText(QStringLiteral("新消息提醒"));
        // Shows whether push is registered, not the m_noticeOpen choice.
        rightLabel(cell, {w - 60, 8, 50, 28}, 14)->setText(m_open ? QStringLiteral("已开启") : QStringLiteral("未开启"));
        return cell;
    }
    if (section == 1) {
        // row % 3 keeps the index inside the three-entry arrays. The row itself also becomes the
        // switch tag that switchValueChange reads.
        static const char* const titles[] = {"有新消息通知时", "提示声音", "提示震动"};
        const bool values[] = {m_noticeOpen, m_soundOpen, m_shockOpen};
        return switchCell(QStringLiteral("cell1"), row, QString::fromUtf8(titles[row % 3]), values[row % 3], true);
    }
    if (section == 2) {
        if (row == 0) {
            ui::TableViewCell* cell = plainCell(QStringLiteral("cell2"));
            cell->textLabel()->setText(QStringLiteral("网络测试"));
            return cell;
        }
        if (row == 1)
            return switchCell(QStringLiteral("cell3"), 1, QStringLiteral("2G/3G/4G下上传资源流量提示"), m_uploadOpen, false);
        if (row == 2)
            return switchCell(QStringLiteral("cell3"), 2, QStringLiteral("2G/3G/4G下加载资源流量提示"), m_downloadOpen, false);
        // Row 3, and any later row, is the cache row. It recomputes the cache size every time it
        // is drawn.
        ui::TableViewCell* cell = plainCell(QStringLiteral("cell4"));
        cell->textLabel()->setText(QStringLiteral("清除缓存"));
        rightLabel(cell, {w - 140, 8, 120, 28}, 13)->setText(cacheSizeText(cacheSize()));
        return cell;
    }
    // Any section past 2 shows the sign-out button. The button is built only when the cell is
    // created, sized by the width at that moment, and is reused unchanged afterwards.
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell5"));
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("cell5"));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto* button = new ui::Button({10, 10, w - 20, 40});
        button->setBackgroundColor(QColor(252, 108, 38));
        button->setTitle(QStringLiteral("退出账号"), ui::ControlState::Normal);
        button->addTarget([this] { logout(); }, ui::ControlEvent::TouchUpInside, this);
        cell->contentView()->addSubview(button);
    }
    return cell;
}

// Only section 0 gets a footer: an empty 20-point view in the table's colour, matching
// heightForFooterInSection.
ui::View* ZVMySettingViewController::viewForFooterInSection(ui::TableView* tableView, int section)
{
    if (section != 0)
        return nullptr;
    const double w = tableView->frame().width();
    // The phone's hint sends the user to its own notification settings; this desktop has no
    // such place (the app registers itself at start), so the footer keeps its room, without it.
    auto* footer = new ui::View({0, 0, w, 20});
    footer->setBackgroundColor(tableView->backgroundColor());
    return footer;
}

// Only the cache row reacts to a tap; the network test row has no action here.
void ZVMySettingViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 2 && indexPath.row == 3)
        clearCache();
}

void ZVMySettingViewController::clearCache()
{
    // The message goes on the last window when any exist, otherwise on this view. The same view is
    // then passed to hide it.
    const QList<ui::Window*> windows = ui::Window::windows();
    ui::View* on = windows.isEmpty() ? view() : static_cast<ui::View*>(windows.last());
    ZVHUD::showMessage(QStringLiteral("正在删除缓存"), on);
    ZVEnglishWordDBTool::deleteAllData();
    platform::ImageLoader::shared().clearDisk();
    ZVFileLocalPath::cleanFileCache();
    platform::DocumentConverter(ZVFileLocalPath::getDocumentCachePath()).clearCache();
    // Redraws the cache row so it shows the size left after clearing.
    tableView()->reloadRowsAtIndexPaths({ui::IndexPath(3, 2)});
    ZVHUD::hideHUDForView(on);
}

qint64 ZVMySettingViewController::cacheSize()
{
    // The documents opened (their downloads and converted copies) are kept by the document view's
    // converter, which leaves out what it needs itself.
    return ZVFileLocalPath::getFileCacheSize() + platform::DocumentConverter(ZVFileLocalPath::getDocumentCachePath()).cacheSize();
}

void ZVMySettingViewController::logout()
{
    // A guarded pointer lets the callbacks touch the view only while this controller still exists.
    QPointer<ZVMySettingViewController> self(this);
    ZVHUD::showMessage(QStringLiteral("正在退出..."), view());
    ZVUserHTTPTool::userLogoutWithParam(
        ZVBaseHTTPParam::paramWithDict({}),
        // The user may have left the settings meanwhile: a sign-out the school took still
        // ends the session here (its token is dead), and a failure is told on the window.
        [self](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            // A result that is not an answer gets the same message as the failure callback, and
            // the session is kept.
            if (!ZVLostChanges::isAnswer(result.get())) {
                ZVHUD::showError(ZVError::unansweredChangeText());
                return;
            }
            // Only state "1" counts as success; any other value keeps the session and shows 退出失败.
            if (result->state != u"1") {
                ZVHUD::showError(QStringLiteral("退出失败"));
                return;
            }
            // Credentials are forgotten before the root is replaced by the login screen.
            ZVLoginCredentials::forget();
            ZVAppRoot::setRootViewControllerWithType(ZVRootTypeLogin);
        },
        [self](const ZVError&) {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}
