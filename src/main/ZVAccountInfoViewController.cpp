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
#include "ZVLoginResult.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVSampleUploadProgressView.h"
#include "ZVSignIn.h"
#include "ZVTextViewViewController.h"
#include "ZVUserHTTPTool.h"
#include "ZVUserInfoChangeResult.h"
#include "ZVUserModel.h"
#include "ZVWorkFormat.h"

namespace {
std::shared_ptr<ZVUserModel> accountInfoUser() { return ZVCommonVariable::sharedZVCommonVariable().user(); }

QString userField(const ZVUserModel& user, const QString& key)
{
    if (key == u"signature")
        return user.signature;
    if (key == u"sex")
        return user.sex;
    if (key == u"birthday")
        return user.birthday;
    if (key == u"userHead")
        return user.userHead;
    if (key == u"mobile")
        return user.mobile;
    if (key == u"email")
        return user.email;
    return {};
}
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
    m_kept.appeared();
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
        // A save whose answer was lost is what the user typed last: it is not thrown away.
        editor->textView()->setText(pendingValue(QStringLiteral("signature")));
        QPointer<ZVAccountInfoViewController> self(this);
        editor->setSaveBlock([self](const QString& text, std::function<void(bool)> done) {
            if (!self) {
                done(false);
                return;
            }
            self->requestWithKey(QStringLiteral("signature"), text, [done](Outcome outcome) { done(outcome == Outcome::Saved); });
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
        picker->setDate(dateString(pendingValue(QStringLiteral("birthday"))));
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
        // After a lost save, whatever is chosen is saved: the school may hold either gender,
        // and the save asks it first.
        const auto user = accountInfoUser();
        const QString value = ZVLostChanges::lostOf(draftOf(QStringLiteral("sex")))
                                  ? (female ? QStringLiteral("1") : QStringLiteral("0"))
                                  : sexToSend(user ? user->sex : QString(), female);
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

void ZVAccountInfoViewController::reloadRows() { tableView()->reloadData(); }

QStringList ZVAccountInfoViewController::fieldKeys()
{
    return {QStringLiteral("signature"), QStringLiteral("sex"), QStringLiteral("birthday"), QStringLiteral("userHead")};
}

QString ZVAccountInfoViewController::draftOf(const QString& key)
{
    const auto user = accountInfoUser();
    return QStringLiteral("account/%1/%2").arg(user ? user->userId : QString(), key);
}

QString ZVAccountInfoViewController::pendingValue(const QString& key)
{
    if (const auto kept = ZVLostChanges::lostOf(draftOf(key)))
        return kept->keys.value(key).toString();
    const auto user = accountInfoUser();
    return user ? userField(*user, key) : QString();
}

ZVLostChanges::Ask ZVAccountInfoViewController::askHolds(const QString& key)
{
    return [key](const ZVLostChanges::Lost& lost, ZVLostChanges::Told told) {
        const QString value = lost.keys.value(key).toString();
        const auto before = accountInfoUser();
        const QString userId = before ? before->userId : QString();
        ZVUserHTTPTool::userInfoWithParam(
            ZVBaseHTTPParam::paramWithDict({}),
            [key, value, userId, told](std::shared_ptr<ZVLoginResult> result) {
                const auto now = accountInfoUser();
                // A user who has changed meanwhile (signed out, switched) is not overwritten.
                if (!now || now->userId != userId || !ZVSignIn::adoptReloadedUser(*result)) {
                    told(ZVLostChanges::Held::Unknown, {});
                    return;
                }
                // The header of the menu and of 我的信息 show the user as the school holds it.
                platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
                const QString held = userField(*result->user, key);
                // The school keeps the avatar as the address of the picture with that file key.
                const bool holds = key == u"userHead" ? !value.isEmpty() && held.contains(value) : held == value;
                told(holds ? ZVLostChanges::Held::Yes : ZVLostChanges::Held::No, {{key, held}});
            },
            [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
    };
}

void ZVAccountInfoViewController::requestWithKey(const QString& key, const QString& value, std::function<void(Outcome)> done)
{
    QPointer<ZVAccountInfoViewController> self(this);
    // The veil goes on the screen in front: the signature's editor waits there for the outcome.
    ui::ViewController* front = navigationController() && navigationController()->topViewController()
                                    ? navigationController()->topViewController()
                                    : this;
    QPointer<ui::View> veil(front->view());
    ZVHUD::showMessage(QStringLiteral("修改中..."), veil);
    const auto finish = [self, veil, done](Outcome outcome) {
        if (veil)
            ZVHUD::hideHUDForView(veil);
        if (self)
            self->tableView()->reloadData();
        if (done)
            done(outcome);
    };
    // Not known: the school holds the value as the rows now show it, and the value typed or
    // chosen waits for the next save, which asks the school first.
    const auto unsettled = [finish] {
        ZVHUD::showError(ZVError::unansweredChangeText());
        ZVKeptAccountFields::leftUnsettled();
        finish(Outcome::Unsettled);
    };
    const QString draft = draftOf(key);
    const QJsonObject keys{{key, value}};
    // The user may have left the screen before the answer comes: the signed-in user's record,
    // which the menu's header and 我的信息 show, takes the change all the same, and a failure is
    // told on the window; only the veil and the rows wait for the screen.
    const auto lostAnswer = [draft, keys, key, finish, unsettled] {
        ZVLostChanges::settleLost(draft, keys, askHolds(key), [finish](const QJsonObject&) { finish(Outcome::Saved); }, unsettled);
    };
    const auto send = [key, value, finish, lostAnswer] {
        ZVMyInfoHTTPTool::updateUserInfoWithParam(
            ZVBaseHTTPParam::paramWithDict({{key, value}}),
            [key, value, finish, lostAnswer](std::shared_ptr<ZVUserInfoChangeResult> result) {
                if (!ZVLostChanges::isAnswer(result.get())) {
                    lostAnswer();
                    return;
                }
                if (result->state != u"1") {
                    ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("修改失败") : result->message);
                    finish(Outcome::Refused);
                    return;
                }
                if (key == u"userHead") {
                    const QString head = result->userHead;
                    platform::Scheduler::shared().after(kHeadChangeDelay, [head, finish] {
                        if (const auto user = accountInfoUser())
                            user->userHead = head;
                        platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVUserHeadChange"));
                        finish(Outcome::Saved);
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
                finish(Outcome::Saved);
            },
            [lostAnswer](const ZVError&) { lostAnswer(); });
    };
    // After a lost save of the field, the school is asked first whether it holds that save: a
    // repeat is then not sent, and a value changed since is sent, since a field takes the last
    // value saved and what the user typed or chose after the lost answer is what they want.
    // When the school cannot be asked, the value typed or chosen since is the one the field's
    // next save starts from (the editor, the date sheet): it is kept in place of the lost one,
    // which the school is then asked about no differently, since either is an edit of the field.
    ZVLostChanges::sendOnce(
        draft, keys, ZVLostChanges::IfChanged::Send, {}, askHolds(key), send,
        [finish](const QJsonObject&) { finish(Outcome::Saved); }, {},
        [draft, keys, unsettled] {
            if (ZVLostChanges::lostOf(draft))
                ZVLostChanges::lost(draft, keys);
            unsettled();
        });
}
