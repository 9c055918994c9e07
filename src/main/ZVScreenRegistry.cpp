/*
 * Maps class-name strings to factories that build view controllers, kept in one function-local
 * hash that every public method reaches through factories(). The hash starts with the shell's own
 * screens; registerScreen adds an entry or replaces one by name, and a null factory removes the
 * name instead. create looks the name up and runs the stored factory with the args, returning
 * nullptr for an unknown name. The factory runs again on each call, so a plain factory returns a
 * new object every time.
 */
#include "ZVScreenRegistry.h"

#include "ZVAccountSecurityViewController.h"
#include "ZVChildHomeworkViewController.h"
#include "ZVFamilyInfoViewController.h"
#include "ZVFamilyInviteMemberController.h"
#include "ZVFamilyListViewController.h"
#include "ZVFamilyManageViewController.h"
#include "ZVFamilyMemberListController.h"
#include "ZVForgetPasswordViewController.h"
#include "ZVInfoManagerViewController.h"
#include "ZVMyAboutViewController.h"
#include "ZVMyInfoViewController.h"
#include "ZVMySettingViewController.h"
#include "ZVAccountInfoViewController.h"
#include "ZVNewActivityViewController.h"
#include "ZVOutSchoolViewController.h"
#include "ZVPhoneResetViewController.h"

#include <QHash>

namespace {
// The static is built on the first call from any caller. Registrations made during other
// subsystems' start-up therefore find the built-in entries already present, whatever the order of
// static initialisation across files, and can replace them by name.
QHash<QString, ZVScreenRegistry::Factory>& factories()
{
    // The shell's own screens are always there; the other subsystems add theirs.
    static QHash<QString, ZVScreenRegistry::Factory> map{
        {QStringLiteral("ZVOutSchoolViewController"), ZVScreenRegistry::plain<ZVOutSchoolViewController>()},
        {QStringLiteral("ZVNewActivityViewController"), ZVScreenRegistry::plain<ZVNewActivityViewController>()},
        {QStringLiteral("ZVChildHomeworkViewController"), ZVScreenRegistry::plain<ZVChildHomeworkViewController>()},
        {QStringLiteral("ZVAccountSecurityViewController"), ZVScreenRegistry::plain<ZVAccountSecurityViewController>()},
        {QStringLiteral("ZVForgetPasswordViewController"), ZVScreenRegistry::plain<ZVForgetPasswordViewController>()},
        {QStringLiteral("ZVMyInfoViewController"), ZVScreenRegistry::plain<ZVMyInfoViewController>()},
        {QStringLiteral("ZVAccountInfoViewController"), ZVScreenRegistry::plain<ZVAccountInfoViewController>()},
        {QStringLiteral("ZVMySettingViewController"), ZVScreenRegistry::plain<ZVMySettingViewController>()},
        {QStringLiteral("ZVMyAboutViewController"), ZVScreenRegistry::plain<ZVMyAboutViewController>()},
        // Nothing opens the family and school-information screens yet; they are here by name.
        {QStringLiteral("ZVFamilyManageViewController"), ZVScreenRegistry::plain<ZVFamilyManageViewController>()},
        {QStringLiteral("ZVFamilyMemberListController"), ZVScreenRegistry::plain<ZVFamilyMemberListController>()},
        {QStringLiteral("ZVFamilyInviteMemberController"), ZVScreenRegistry::plain<ZVFamilyInviteMemberController>()},
        {QStringLiteral("ZVFamilyListViewController"), ZVScreenRegistry::plain<ZVFamilyListViewController>()},
        {QStringLiteral("ZVFamilyInfoViewController"), ZVScreenRegistry::plain<ZVFamilyInfoViewController>()},
        {QStringLiteral("ZVInfoManagerViewController"), ZVScreenRegistry::plain<ZVInfoManagerViewController>()},
        // Binding mode: the account screens open it to bind a phone to the signed-in user.
        {QStringLiteral("ZVPhoneResetViewController"), [](const ZVScreenArgs&) -> ui::ViewController* {
             // The args are ignored. The screen is built and set up here, so the shell gets it
             // already in that mode without any further step.
             auto* vc = new ZVPhoneResetViewController();
             vc->setCodeType(1);
             return vc;
         }},
    };
    // It returns a reference, so insert and remove change the one shared map rather than a copy.
    return map;
}
} // namespace

void ZVScreenRegistry::registerScreen(const QString& className, Factory factory)
{
    // An empty std::function tests false. Dropping the name makes hasScreen and create treat it as
    // unknown, so create never calls an empty function, which would throw std::bad_function_call.
    if (factory)
        factories().insert(className, std::move(factory));
    else
        factories().remove(className);
}

// Removing a name that is not registered does nothing.
void ZVScreenRegistry::unregisterScreen(const QString& className) { factories().remove(className); }

bool ZVScreenRegistry::hasScreen(const QString& className) { return factories().contains(className); }

// Whether the pointer is null depends on the factory as well as the lookup. A registered factory
// may itself return nullptr, and that value is passed through unchanged.
ui::ViewController* ZVScreenRegistry::create(const QString& className, const ZVScreenArgs& args)
{
    // A single lookup. The iterator is compared against constEnd of the same static map, so it is
    // valid here.
    const auto it = factories().constFind(className);
    if (it == factories().constEnd())
        return nullptr;
    return (*it)(args);
}
