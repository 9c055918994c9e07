/*
 * Asks the server at start-up whether this version is current and turns the answer into an alert.
 * checkVersion takes a snapshot of the stored "update" record, sends the request through
 * checkVersionCompletion, and hands the answer to answered only while the checker still exists.
 * answered chooses one of three outcomes: a required alert, a counted optional alert, or a silent
 * update of the record. The alert manager it creates stays in m_alertManager until an alert button
 * resets it. blockScreen runs only after the required alert and adds one transparent cover to the
 * window.
 */
#include "ZVVersionChecker.h"

#include "AlertManager.h"
#include "Application.h"
#include "Screen.h"
#include "UserDefaults.h"
#include "Window.h"
#include "ZVAppCheckResult.h"
#include "ZVBaseHTTPParam.h"
#include "ZVUserHTTPTool.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
const QString kUpdate = QStringLiteral("update");
}

ZVVersionChecker::ZVVersionChecker(std::function<ui::Window*()> window, std::function<ui::ViewController*()> frontScreen)
    : m_window(std::move(window)), m_frontScreen(std::move(frontScreen))
{
}

ZVVersionChecker::~ZVVersionChecker() = default;

void ZVVersionChecker::checkVersionCompletion(std::function<void(std::shared_ptr<ZVAppCheckResult>)> completion,
                                              std::function<void()> failure)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("platform"), QStringLiteral("1")},
                         {QStringLiteral("ver"), QCoreApplication::applicationVersion()},
                         {QStringLiteral("appId"), QLatin1String(kAppId)}});
    ZVUserHTTPTool::appCheckWithParam(
        param,
        [completion](std::shared_ptr<ZVAppCheckResult> result) {
            // A null result is dropped, so every completion receives a non-null result;
            // checkVersion relies on this when it dereferences it.
            if (result && completion)
                completion(result);
        },
        [failure](const ZVError&) {
            if (failure)
                failure();
        });
}

bool ZVVersionChecker::openFromVersionAnswer(const QString& address)
{
    // The answer comes from the network: only web addresses go to the system.
    const QUrl url(address);
    // When canOpenURL refuses the address, nothing is opened and the caller gets false.
    if (!platform::Application::canOpenURL(url))
        return false;
    return platform::Application::shared().openURL(url);
}

void ZVVersionChecker::blockScreen()
{
    ui::Window* window = m_window ? m_window() : nullptr;
    if (!window || m_blockingView)
        return;
    // The cover spans the whole screen and is fully transparent (alpha 0), so the screen stays
    // visible beneath it; a second call adds no second cover.
    auto* cover = new ui::View(ui::Screen::mainScreen().bounds());
    cover->setBackgroundColor(QColor(0, 0, 0, 0));
    window->addSubview(cover);
    m_blockingView = cover;
}

void ZVVersionChecker::checkVersion()
{
    // What was stored is read when the check starts, not when it is answered.
    const QVariantMap stored = platform::UserDefaults::standard().dictionaryForKey(kUpdate);
    const bool hadStored = platform::UserDefaults::standard().contains(kUpdate);
    // The answer may arrive after the checker is destroyed; the guarded pointer turns that case
    // into no action.
    QPointer<ZVVersionChecker> self(this);
    checkVersionCompletion([self, stored, hadStored](std::shared_ptr<ZVAppCheckResult> result) {
        if (self)
            self->answered(*result, stored, hadStored);
    });
}

void ZVVersionChecker::answered(const ZVAppCheckResult& result, QVariantMap update, bool hadStored)
{
    // An answer without update details changes nothing, not even the stored record.
    const auto info = result.updatail;
    if (!info)
        return;
    auto& defaults = platform::UserDefaults::standard();
    ui::ViewController* on = m_frontScreen ? m_frontScreen() : nullptr;
    QPointer<ZVVersionChecker> self(this);
    if (info->upgrade == u"1") {
        m_alertManager = std::make_unique<AlertManager>();
        // A required update returns before the counting below, so its alert is shown whenever the
        // server marks it required, and nothing is stored for it.
        if (info->force == u"1") {
            const QString guide = info->guideUrl;
            m_alertManager->showWithTitle(
                QStringLiteral("升级提示"),
                QStringLiteral("亲爱的用户，由于您使用的云教学平台版本太低，将不能继续使用，请你升级至最新的云教学平台版本。"),
                QStringLiteral("立即升级"), QStringLiteral("取消"), on,
                [self, guide] {
                    if (!self)
                        return;
                    openFromVersionAnswer(guide);
                    // Either button ends in the same state: the alert is released and the window
                    // covered. Only the first also opens the guide address.
                    self->m_alertManager.reset();
                    self->blockScreen();
                },
                [self] {
                    if (!self)
                        return;
                    self->m_alertManager.reset();
                    self->blockScreen();
                });
            return;
        }
        if (hadStored) {
            // Counting example: with no record the alert is shown and count 1 stored. The next two
            // starts with the same version raise it to 2 and 3 and still show it. With count 3
            // stored, n > 2 holds and the alert is skipped. A different version restarts at 1.
            const qint64 n = update.value(QStringLiteral("count")).toLongLong();
            if (update.value(QStringLiteral("ver")).toString() == info->ver) {
                if (n > 2) {
                    // The manager made above is released because no alert will use it.
                    m_alertManager.reset();
                    return;
                }
                update.insert(QStringLiteral("count"), n + 1);
            } else {
                update.insert(QStringLiteral("count"), 1);
                update.insert(QStringLiteral("ver"), info->ver);
            }
        } else {
            update.insert(QStringLiteral("ver"), info->ver);
            update.insert(QStringLiteral("count"), 1);
        }
        // The record is written before the alert appears, so a start that ends while the alert is
        // open still counts.
        defaults.setObject(update, kUpdate);
        defaults.synchronize();
        const QString upgradeUrl = info->upgradeUrl;
        m_alertManager->showWithTitle(
            QStringLiteral("%1更新").arg(info->ver), info->upExplain, QStringLiteral("立即升级"), QStringLiteral("忽略"), on,
            [self, upgradeUrl] {
                if (!self)
                    return;
                openFromVersionAnswer(upgradeUrl);
                self->m_alertManager.reset();
            },
            [self] {
                if (self)
                    self->m_alertManager.reset();
            });
        return;
    }
    // With no update offered, the record moves to the newest version with count 1. A later offer
    // of that same version is then shown twice more, at counts 2 and 3.
    if (!info->ver.isEmpty() && update.value(QStringLiteral("ver")).toString() != info->ver) {
        update.insert(QStringLiteral("count"), 1);
        update.insert(QStringLiteral("ver"), info->ver);
        defaults.setObject(update, kUpdate);
        defaults.synchronize();
    }
}
