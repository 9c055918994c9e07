#pragma once
#include "ZVSendAccessoryHandOff.h"

#include <QString>
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

class ZVQuickCheckWorkViewControllerDelegate;
class ZVSetTextbookModel;

// Where the cloud-teaching screens lead to screens that come with later work: the task
// composer, the subject-and-textbook picker, the resource home, quick correction and the movie
// player. Each is made here: by the factory its own work installs (or by its registered class
// name), else by a ZVCloudTeachStandIn that keeps what it was given, so the road can be
// followed, and tested, before the screen itself exists.
class ZVCloudTeachRoad {
public:
    using ComposerFactory = std::function<ui::ViewController*(const ZVSendAccessoryHandOff& handOff)>;
    using TextbookBlock = std::function<void(const std::shared_ptr<ZVSetTextbookModel>& textbook)>;
    using TextbookPickerFactory = std::function<ui::ViewController*(const QString& oldTextbookId, TextbookBlock block)>;
    using QuickCheckFactory =
        std::function<ui::ViewController*(const QString& workId, const QString& workType, ZVQuickCheckWorkViewControllerDelegate* delegate)>;
    using MoviePlayerFactory = std::function<ui::ViewController*(const QString& url)>;

    // The task composer ZVSendAccessoryViewController, pushed.
    static void setComposerFactory(ComposerFactory factory);
    static ui::ViewController* makeComposer(const ZVSendAccessoryHandOff& handOff);
    // ZVSiftCourseAndTextbookViewController outside first-time set-up, pushed; block gets the choice.
    static void setTextbookPickerFactory(TextbookPickerFactory factory);
    static ui::ViewController* makeTextbookPicker(const QString& oldTextbookId, TextbookBlock block);
    // ZVQuickCheckWorkViewController, pushed.
    static void setQuickCheckFactory(QuickCheckFactory factory);
    static ui::ViewController* makeQuickCheck(const QString& workId, const QString& workType,
                                              ZVQuickCheckWorkViewControllerDelegate* delegate);
    // ZVMoviePlayerViewController with its url, presented.
    static void setMoviePlayerFactory(MoviePlayerFactory factory);
    static ui::ViewController* makeMoviePlayer(const QString& url);
    // ZVResourceHomeViewController, created plainly through the screen registry, pushed.
    static ui::ViewController* makeResourceHome();
};
