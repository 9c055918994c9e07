#include "ZVAccountInfoViewController.h"

#include "ActionSheetManager.h"
#include "AlertController.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TextView.h"
#include "WebImage.h"
#include "XFFileEntity.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVGroupedTable.h"
#include "ZVHUD.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVSampleUploadProgressView.h"
#include "ZVTextViewViewController.h"
#include "ZVUserInfoChangeResult.h"
#include "ZVWorkFormat.h"

namespace {
std::shared_ptr<ZVUserModel> accountInfoUser() { return ZVCommonVariable::sharedZVCommonVariable().user(); }
} // namespace

ui::TableView* ZVAccountInfoViewController::tableView()
{
    if (!m_tableView)
        m_tableView = ZVGroupedTable::addTo(view(), this, this);
    return m_tableView;
}

ZVKeyPickerBottomView* ZVAccountInfoViewController::datePicker()
{
    // The sheet removes itself after either button: a new one each time it is asked for.
    if (!m_datePicker) {
        m_datePicker = new ZVKeyPickerBottomView(view()->bounds());
        m_datePicker->setDelegate(this);
        view()->addSubview(m_datePicker);
    }
    return m_datePicker;
}

ZVSampleUploadProgressView* ZVAccountInfoViewController::requestView()
{
    if (!m_requestView) {
        m_requestView = new ZVSampleUploadProgressView(view()->bounds());
        m_requestView->setBackgroundColor(QColor(0, 0, 0, 0));
        view()->addSubview(m_requestView);
    }
    return m_requestView;
}

void ZVAccountInfoViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    setTitle(QStringLiteral("账户管理"));
    m_titleArray = {QStringLiteral("头像"), QStringLiteral("签名"), QStringLiteral("性别"), QStringLiteral("生日")};
    tableView();
    m_first = true;
}

void ZVAccountInfoViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (m_first)
        m_first = false;
    else
        tableView()->reloadData();
}

QString ZVAccountInfoViewController::sexText(const QString& sex)
{
    if (sex.isEmpty())
        return {};
    return ZVWorkFormat::integerValue(sex) == 1 ? QStringLiteral("女") : QStringLiteral("男");
}

QString ZVAccountInfoViewController::sexToSend(const QString& stored, bool female)
{
    const bool storedFemale = !stored.isEmpty() && ZVWorkFormat::integerValue(stored) == 1;
    const bool storedMale = !stored.isEmpty() && !storedFemale;
    if (female)
        return storedFemale ? QString() : QStringLiteral("1");
    return storedMale ? QString() : QStringLiteral("0");
}

QDate ZVAccountInfoViewController::birthdayDate(const QString& milliseconds)
{
    return ZVCommonMethod::dateWithSecondTime(milliseconds.toLongLong()).toTimeZone(birthdayZone()).date();
}

QString ZVAccountInfoViewController::birthdayMilliseconds(QDate date)
{
    return QString::number(ZVCommonMethod::secondTimeWithDate(QDateTime(date, QTime(0, 0), birthdayZone())));
}

QTimeZone ZVAccountInfoViewController::birthdayZone()
{
    // A date of birth is a calendar day, the same on a phone in any zone: the school keeps it as
    // the milliseconds of that day's midnight in its own zone (China's, without summer time),
    // and it is read and written there rather than in the phone's zone.
    return QTimeZone(8 * 3600);
}

QString ZVAccountInfoViewController::stringWithString(const QString& milliseconds)
{
    return birthdayDate(milliseconds).toString(QStringLiteral("yyyy-MM-dd"));
}

QDateTime ZVAccountInfoViewController::dateString(const QString& milliseconds)
{
    // The picker turns in the phone's zone: the same day, at its midnight there.
    return QDateTime(birthdayDate(milliseconds), QTime(0, 0));
}

ui::TableViewCell* ZVAccountInfoViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const auto user = accountInfoUser();
    const int row = indexPath.row;
    const QString identifier = row == 0 ? QStringLiteral("cell0") : QStringLiteral("cell1");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    const double width = tableView->frame().width();
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
        if (row == 0) {
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto* head = new ui::ImageView({width - 90, 10, 60, 60});
            head->setTag(kValueTag);
            head->setContentMode(ui::ContentMode::ScaleAspectFill);
            head->setClipsToBounds(true);
            head->setCornerRadius(30);
            cell->contentView()->addSubview(head);
        } else {
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            // The disclosure arrow takes the row's last 33 points off the content view, which
            // clips what reaches into them: the value stops 3 points before.
            auto* value = new ui::Label({100, 15, width - 136, 20});
            value->setTag(kValueTag);
            value->setFont(ui::Font::systemFont(14));
            value->setTextAlignment(ui::TextAlignment::Right);
            cell->contentView()->addSubview(value);
        }
    }
    cell->textLabel()->setText(m_titleArray.value(row));
    ui::View* tagged = cell->contentView()->viewWithTag(kValueTag);
    if (row == 0) {
        if (auto* head = qobject_cast<ui::ImageView*>(tagged))
            ui::WebImage::setImageWithURL(head, user ? user->userHead : QString(), ui::Image::named(QStringLiteral("menu_role_header_default")));
        return cell;
    }
    QString text;
    if (user) {
        if (row == 1)
            text = user->signature;
        else if (row == 2)
            text = sexText(user->sex);
        else if (!user->birthday.isEmpty())
            text = stringWithString(user->birthday);
    }
    if (auto* label = qobject_cast<ui::Label*>(tagged))
        label->setText(text);
    return cell;
}

void ZVAccountInfoViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto user = accountInfoUser();
    switch (indexPath.row) {
    case 0: {
        if (!m_actionSheet)
            m_actionSheet = new ActionSheetManager(this);
        QPointer<ZVAccountInfoViewController> self(this);
        m_actionSheet->showActionWithTitle(
            QString(), QStringLiteral("选择照相机"), QStringLiteral("选择相册"), this,
            [self] { if (self) self->changePhoto(true); },
            [self] { if (self) self->changePhoto(false); });
        break;
    }
    case 1: {
        auto* editor = new ZVTextViewViewController();
        editor->setTitle(QStringLiteral("修改个性签名"));
        editor->textView()->setText(user ? user->signature : QString());
        QPointer<ZVAccountInfoViewController> self(this);
        editor->setResustBlock([self](const QString& text) {
            if (self)
                self->requestWithKey(QStringLiteral("signature"), text);
        });
        if (auto* nav = navigationController())
            nav->pushViewController(editor, true);
        else
            delete editor;
        break;
    }
    case 2: chooseSexAction(); break;
    case 3: {
        ZVKeyPickerBottomView* picker = datePicker();
        picker->setIndexPath(indexPath);
        picker->setShowType(0);
        picker->setDate(dateString(user ? user->birthday : QString()));
        picker->raise();
        break;
    }
    default: break;
    }
}

void ZVAccountInfoViewController::chooseSexAction()
{
    QPointer<ZVAccountInfoViewController> self(this);
    auto choose = [self](bool female) {
        if (!self)
            return;
        const auto user = accountInfoUser();
        const QString value = sexToSend(user ? user->sex : QString(), female);
        if (!value.isEmpty())
            self->requestWithKey(QStringLiteral("sex"), value);
    };
    auto* sheet = ui::AlertController::alertControllerWithTitle(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(ui::AlertAction::action(QStringLiteral("男"), ui::AlertAction::Style::Default, [choose] { choose(false); }));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("女"), ui::AlertAction::Style::Default, [choose] { choose(true); }));
    sheet->addAction(ui::AlertAction::action(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
    ui::ViewController* on = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    on->presentViewController(sheet, true);
}

void ZVAccountInfoViewController::pickerBottomView(ZVKeyPickerBottomView* view, const QVariantList&)
{
    requestWithKey(QStringLiteral("birthday"), birthdayMilliseconds(view->date().date()));
}

void ZVAccountInfoViewController::changePhoto(bool camera)
{
    auto* picker = new ui::ImagePickerController(camera ? ui::ImagePickerController::SourceType::Camera
                                                        : ui::ImagePickerController::SourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    QPointer<ZVAccountInfoViewController> self(this);
    picker->didFinishPickingImage = [self](const QImage& image) {
        if (self)
            self->uploadIcon(image);
    };
    ui::ViewController* on = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    on->presentViewController(picker, true);
}

void ZVAccountInfoViewController::uploadIcon(const QImage& image)
{
    m_iconImage = image;
    auto entity = std::make_shared<XFFileEntity>(XFFileEntity::initFileWithImage(image));
    // The uploader lives in the screen's view: the screen is kept until the avatar server has
    // answered, so that a user who leaves meanwhile still gets the new avatar (or hears why
    // not). It is let go once the uploader's call has returned.
    auto keep = std::make_shared<ui::Strong<ui::ViewController>>(this);
    const auto letGo = [keep] { platform::dispatch::main([keep] { keep->reset(); }); };
    QPointer<ZVAccountInfoViewController> self(this);
    requestView()->startWithModel(
        entity,
        [self, image, letGo](const QString& fileKey) {
            if (self) {
                self->m_iconImage = image;
                self->requestWithKey(QStringLiteral("userHead"), fileKey);
            }
            letGo();
        },
        // The old avatar stays: say so rather than leave the user waiting for a change.
        [self, letGo](const ZVError&) {
            ZVHUD::showError(QStringLiteral("头像上传失败"), self ? self->view() : nullptr);
            letGo();
        });
}

void ZVAccountInfoViewController::requestWithKey(const QString& key, const QString& value)
{
    QPointer<ZVAccountInfoViewController> self(this);
    ZVHUD::showMessage(QStringLiteral("修改中..."), view());
    // The user may have left the screen before the answer comes: the signed-in user's record,
    // which the menu's header and 我的信息 show, takes the change all the same, and a failure is
    // told on the window; only the veil and the rows wait for the screen.
    ZVMyInfoHTTPTool::updateUserInfoWithParam(
        ZVBaseHTTPParam::paramWithDict({{key, value}}),
        [self, key, value](std::shared_ptr<ZVUserInfoChangeResult> result) {
            if (result->state != u"1") {
                if (self)
                    ZVHUD::hideHUDForView(self->view());
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("修改失败") : result->message);
                return;
            }
            if (key == u"userHead") {
                const QString head = result->userHead;
                platform::Scheduler::shared().after(kHeadChangeDelay, [self, head] {
                    if (self)
                        ZVHUD::hideHUDForView(self->view());
                    if (const auto user = accountInfoUser())
                        user->userHead = head;
                    platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
                    if (self)
                        self->tableView()->reloadData();
                });
                return;
            }
            if (const auto user = accountInfoUser()) {
                if (key == u"signature")
                    user->signature = value;
                else if (key == u"sex")
                    user->sex = value;
                else if (key == u"birthday")
                    user->birthday = value;
            }
            if (!self)
                return;
            ZVHUD::hideHUDForView(self->view());
            self->tableView()->reloadData();
        },
        [self](const ZVError&) {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}
