/*
 * Builds the screens that the cloud-teaching flows open, each through a factory that can be
 * replaced. The factories sit in one function-local static table: a setter replaces the stored
 * factory, and storing an empty function brings back the fallback. Without a factory,
 * makeComposer, makeTextbookPicker and makeMoviePlayer return a ZVCloudTeachStandIn that carries
 * their parameters. makeQuickCheck and makeResourceHome first ask ZVScreenRegistry for the screen
 * by class name.
 */
#include "ZVCloudTeachRoad.h"

#include "BarButtonItem.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ZVCloudTeachStandIn.h"
#include "ZVQuickCheckWorkViewController.h"
#include "ZVScreenRegistry.h"

#include <QPointer>

namespace {

struct CloudTeachRoadFactories {
    ZVCloudTeachRoad::ComposerFactory composer;
    ZVCloudTeachRoad::TextbookPickerFactory textbookPicker;
    ZVCloudTeachRoad::QuickCheckFactory quickCheck;
    ZVCloudTeachRoad::MoviePlayerFactory moviePlayer;
};

CloudTeachRoadFactories& roadFactories()
{
    // A function-local static is created on first use, so the setters do not depend on the order
    // in which statics in other files are initialized.
    static CloudTeachRoadFactories factories;
    return factories;
}

} // namespace

void ZVCloudTeachRoad::setComposerFactory(ComposerFactory factory) { roadFactories().composer = std::move(factory); }
void ZVCloudTeachRoad::setTextbookPickerFactory(TextbookPickerFactory factory) { roadFactories().textbookPicker = std::move(factory); }
void ZVCloudTeachRoad::setQuickCheckFactory(QuickCheckFactory factory) { roadFactories().quickCheck = std::move(factory); }
void ZVCloudTeachRoad::setMoviePlayerFactory(MoviePlayerFactory factory) { roadFactories().moviePlayer = std::move(factory); }

ui::ViewController* ZVCloudTeachRoad::makeComposer(const ZVSendAccessoryHandOff& handOff)
{
    if (roadFactories().composer)
        return roadFactories().composer(handOff);
    auto* standIn = new ZVCloudTeachStandIn(QStringLiteral("ZVSendAccessoryViewController"),
                                            {{QStringLiteral("taskType"), handOff.taskType}, {QStringLiteral("unitIdStr"), handOff.unitIdStr}});
    standIn->handOff = handOff;
    return standIn;
}

ui::ViewController* ZVCloudTeachRoad::makeTextbookPicker(const QString& oldTextbookId, TextbookBlock block)
{
    if (roadFactories().textbookPicker)
        return roadFactories().textbookPicker(oldTextbookId, std::move(block));
    auto* standIn = new ZVCloudTeachStandIn(QStringLiteral("ZVSiftCourseAndTextbookViewController"),
                                            {{QStringLiteral("isInitCourseAndTextbook"), false}, {QStringLiteral("oldTextbookId"), oldTextbookId}});
    standIn->textbookBlock = std::move(block);
    return standIn;
}

ui::ViewController* ZVCloudTeachRoad::makeQuickCheck(const QString& workId, const QString& workType,
                                                     ZVQuickCheckWorkViewControllerDelegate* delegate)
{
    if (roadFactories().quickCheck)
        return roadFactories().quickCheck(workId, workType, delegate);
    ui::ViewController* named = ZVScreenRegistry::create(QStringLiteral("ZVQuickCheckWorkViewController"));
    // qobject_cast yields null both when nothing is registered and when the registered screen has
    // another type.
    if (auto* quick = qobject_cast<ZVQuickCheckWorkViewController*>(named)) {
        quick->setWorkId(workId);
        quick->setWorkType(workType);
        quick->setDelegate(delegate);
        return quick;
    }
    // Deletes whatever the registry made that could not be used; deleting a null pointer does
    // nothing.
    delete named;
    return new ZVCloudTeachStandIn(QStringLiteral("ZVQuickCheckWorkViewController"),
                                   {{QStringLiteral("workId"), workId}, {QStringLiteral("workType"), workType}});
}

ui::ViewController* ZVCloudTeachRoad::makeMoviePlayer(const QString& url)
{
    if (roadFactories().moviePlayer)
        return roadFactories().moviePlayer(url);
    // Presented, so it needs a way back: its own bar with a close button.
    auto* standIn = new ZVCloudTeachStandIn(QStringLiteral("ZVMoviePlayerViewController"), {{QStringLiteral("url"), url}});
    auto* nav = new ui::NavigationController(standIn);
    // The close button holds only a guarded pointer, so tapping it after the navigation controller
    // is destroyed does nothing.
    QPointer<ui::NavigationController> guard(nav);
    standIn->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("关闭"), ui::BarButtonItem::Style::Plain, [guard] {
        if (guard)
            guard->dismissViewControllerAnimated(true);
    }));
    return nav;
}

ui::ViewController* ZVCloudTeachRoad::makeResourceHome()
{
    const QString name = QStringLiteral("ZVResourceHomeViewController");
    if (ui::ViewController* vc = ZVScreenRegistry::create(name))
        return vc;
    return new ZVCloudTeachStandIn(name, {});
}
