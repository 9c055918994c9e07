// The accessory picker against the local server: its layout by task type, the list and grid
// choices with their limits, the filter page, the hand-off to the composer and back, and the
// local photos and video with their limits, order and deletion.
#include "AlertController.h"
#include "Button.h"
#include "CloudTeachScreens.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "PhotoBrowser.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVAccessoryTwoCollectionViewCell.h"
#include "ZVAccessoryViewController.h"
#include "ZVCloudTeachStandIn.h"
#include "ZVSendAccessoryViewController.h"
#include "ZVDefaultPageView.h"
#include "ZVMoviePlayerViewController.h"
#include "FakeMoviePlayer.h"
#include "ZVSiftViewController.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ZVAccessoryDetailViewControllerTest {

using cloudteachtest::CloudTeachTest;

// Task type "4" asks this path and every other type asks the one below; open() picks between them
// by that rule, so a case's queued answer must go to the path its type actually asks.
const QString kWorks = QStringLiteral("cloudteach/getWork");
const QString kResources = QStringLiteral("cloudteach/GetResources");

// A lesson picker with an accessory picker laid over it for one task type.
class Picker : public CloudTeachTest {
protected:
    // One photo library folder is filled once for the whole suite and shared by every test; each
    // test points the platform library at it in SetUp and clears that in TearDown.
    static void SetUpTestSuite()
    {
        // Held on the heap so it outlives single tests; deleting it in TearDownTestSuite lets
        // QTemporaryDir remove the folder and its assets.
        library = new QTemporaryDir;
        zvtest::fillPhotoLibrary(library->path());
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        CloudTeachTest::SetUp();
        platform::PhotoLibrary::setFolderForTesting(library->path());
    }
    void TearDown() override
    {
        platform::PhotoLibrary::setFolderForTesting({});
        CloudTeachTest::TearDown();
    }

    // Pushes the lesson picker over a plain root, so the navigation stack has a screen below it,
    // then taps one lesson to lay the accessory picker over it; section 1 row 0 is the default
    // lesson.
    void open(unsigned accessoryType, int section = 1, int row = 0)
    {
        lessons = new ZVAccessoryViewController();
        lessons->setAccessoryType(accessoryType);
        openScreen(new ui::ViewController());
        nav->pushViewController(lessons, false);
        h->settle();
        // No lesson cell exists to tap until the lesson list has arrived.
        waitFor([&] { return !lessons->unitArray().isEmpty(); });
        // Scrolled first because cellForRowAtIndexPath only gives cells for rows on screen.
        lessons->mainTableView()->scrollToRowAtIndexPath({row, section}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        const QString asked = lessons->taskType() == u"4" ? kResources : kWorks;
        // Counted before the tap, so the wait below needs an answer to this tap's request, not one
        // already given.
        const int before = server().requestCount(asked);
        h->tap(lessons->mainTableView()->cellForRowAtIndexPath({row, section}));
        // Read right after the tap: the picker exists at once, while still sliding in.
        detail = lessons->accessoryDetailVC();
        ASSERT_NE(detail, nullptr);
        // A little over a second, so the slide-in animation has finished.
        h->advance(1.1);
        // Task type "6" is not waited for on the list path; every other type waits until its path
        // has answered again.
        if (lessons->taskType() != u"6")
            waitFor([&] { return answeredSince(asked, before); });
        waitForAnswer();
    }
    void tapItem(int item)
    {
        // The meaning of an index depends on the mode: on blackboard notes item 0 is the add tile;
        // in local upload items 0 and 1 are the photo and video tiles and the files follow from
        // item 2.
        ZVAccessoryTwoCollectionViewCell* cell = detail->gridCell(item);
        ASSERT_NE(cell, nullptr);
        // The tap goes to the tile's image view, and half a second lets any picker, browser or
        // alert finish presenting.
        h->tap(cell->imageView());
        h->advance(0.5);
    }
    void tapRow(int row)
    {
        h->tap(detail->mainTableView()->cellForRowAtIndexPath({row, 0}));
        h->settle();
    }
    // Picks the library's assets at these indexes in the picker presented now.
    void pick(const QList<int>& indexes)
    {
        auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
        ASSERT_NE(picker, nullptr);
        for (int i : indexes)
            picker->togglePickAtIndex(i);
        picker->done();
        h->advance(0.5);
    }
    void addPhotos(int count)
    {
        // Item 0 is taken to be the tile that opens the photo picker, and the first count assets
        // are picked.
        tapItem(0);
        QList<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes.append(i);
        pick(indexes);
    }
    void addVideo()
    {
        tapItem(1);
        pick({0});
        // Waits until the picker reports a video, then lets the grid settle a second.
        waitFor([&] { return detail->isHasVideo(); });
        h->advance(1);
    }
    QString alertMessage()
    {
        ui::AlertController* alert = h->visibleAlert();
        // Title and message joined by a slash, or an empty string when no alert is up, so a
        // missing alert fails as a plain string mismatch.
        return alert ? alert->title() + QLatin1Char('/') + alert->message() : QString();
    }
    void closeAlert()
    {
        // Asserted, so a test stops here when no alert with that action is showing.
        ASSERT_TRUE(h->tapAlertAction(QStringLiteral("我知道了")));
        h->advance(0.5);
    }
    ZVSendAccessoryViewController* composer() { return qobject_cast<ZVSendAccessoryViewController*>(nav->topViewController()); }

    static inline QTemporaryDir* library = nullptr;
    ZVAccessoryViewController* lessons = nullptr;
    ZVAccessoryDetailViewController* detail = nullptr;
};

TEST_F(Picker, EachTaskTypeLaysOutItsListOrGridAndEmptyText)
{
    struct Case {
        unsigned accessoryType;
        bool list;
        const char16_t* heading;
        const char16_t* empty;
        const QString* path;
    };
    const Case cases[] = {
        {0, true, u"选择预习", u"暂无预习题目，请去网页端新建", &kWorks}, {1, true, u"选择课件", u"暂无课件题目", &kWorks},
        {3, false, nullptr, u"暂无同步课堂题目", &kWorks},             {4, false, nullptr, u"暂无资源", &kResources},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessoryType);
        // A success answer with no items, so each type shows its empty-list text.
        server().queueAnswer(*c.path, {{"state", "1"}});
        open(c.accessoryType);
        // List types attach only the first accessory view and grid types only the second.
        EXPECT_EQ(detail->accessoryOneView()->superview() != nullptr, c.list);
        EXPECT_EQ(detail->accessoryTwoView()->superview() != nullptr, !c.list);
        // Grid cases carry no heading, so the label is checked only for list types.
        if (c.heading) {
            EXPECT_EQ(detail->accessoryTypeLabel()->text(), QString::fromUtf16(c.heading));
        }
        ASSERT_NE(detail->pageView(), nullptr);
        EXPECT_TRUE(h->hasText(QString::fromUtf16(c.empty)));
        const QJsonObject keys = server().lastRequest(*c.path).keys;
        EXPECT_EQ(keys.value("lessonId").toString(), QStringLiteral("70005"));
        // Compared by address to tell the two paths apart: works requests carry the picker's task
        // type and the book, while resource requests carry type "0" before any filter is chosen.
        if (c.path == &kWorks) {
            EXPECT_EQ(keys.value("resourceType").toString(), detail->taskType());
            EXPECT_EQ(keys.value("bookId").toString(), QStringLiteral("b3101"));
        } else {
            EXPECT_EQ(keys.value("type").toString(), QStringLiteral("0"));
        }
        // Only accessory type 3 lacks the change-type bar, which moves the grid from y 40 up to y
        // 2.
        const bool bare = c.accessoryType == 3;
        EXPECT_EQ(detail->changeTypeForExecsiseHomeworkView()->superview() == nullptr, bare);
        if (!c.list) {
            EXPECT_EQ(detail->mainCollectionView()->frame().y(), bare ? 2 : 40);
        }
        // Closes the screen, so the next case opens a fresh picker.
        h.reset();
    }
}

TEST_F(Picker, PreviewKeepsOneChoiceAndCoursewareTakesMany)
{
    open(0);
    // Rows 0 and 2 exist only because the default demo answer has three items.
    ASSERT_EQ(detail->arrayForRequestData().size(), 3);
    // Preview keeps one choice: row 0 then row 2 leaves only row 2, and tapping row 2 again keeps
    // it rather than clearing it.
    tapRow(0);
    tapRow(2);
    EXPECT_EQ(detail->indexSetForSelectedRequestData(), (QList<ui::IndexPath>{{2, 0}}));
    tapRow(2);
    EXPECT_EQ(detail->indexSetForSelectedRequestData(), (QList<ui::IndexPath>{{2, 0}}));
    EXPECT_EQ(detail->accessoryOneButton()->currentTitle(), QStringLiteral("确定(1)"));
    h.reset();

    open(1);
    // Courseware takes several rows; its confirm button stays disabled until a row is chosen and
    // shows the count in parentheses.
    EXPECT_FALSE(detail->accessoryOneButton()->isEnabled());
    tapRow(2);
    tapRow(0);
    EXPECT_EQ(detail->accessoryOneButton()->currentTitle(), QStringLiteral("确定(2)"));
    EXPECT_TRUE(detail->accessoryOneButton()->isEnabled());
    h->screenshot(QStringLiteral("cloudteach_accessory_chosen"));
    tapRow(2);
    tapRow(0);
    EXPECT_EQ(detail->accessoryOneButton()->currentTitle(), QStringLiteral("确定"));
    EXPECT_FALSE(detail->accessoryOneButton()->isEnabled());
}

TEST_F(Picker, TheConfirmHandsTheChoiceToTheComposerAndTheComposerHandsTheTeacherBack)
{
    open(1);
    tapRow(2);
    tapRow(0);
    h->tap(detail->accessoryOneButton());
    h->advance(1);
    ZVSendAccessoryViewController* shown = composer();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(detail->view()->isHidden());
    const ZVSendAccessoryHandOff handOff = shown->handOff();
    // Accessory type 1 has task type "5", as the lesson picker tests also expect.
    EXPECT_EQ(handOff.taskType, QStringLiteral("5"));
    EXPECT_EQ(handOff.unitIdStr, QStringLiteral("70005"));
    EXPECT_EQ(handOff.gradeNumStr, QStringLiteral("3"));
    ASSERT_EQ(handOff.requestResourceArray.size(), 2);
    // In choosing order.
    EXPECT_EQ(handOff.requestResourceArray[0], detail->arrayForRequestData()[2]);
    EXPECT_EQ(handOff.requestResourceArray[1], detail->arrayForRequestData()[0]);
    EXPECT_EQ(handOff.saveDataDic, detail->saveDataDic());

    // The composer saves its form and goes back; the choice is as it was.
    handOff.sendAccessoryBlock({{"content", QStringLiteral("读课文")}});
    nav->popViewControllerAnimated(false);
    h->advance(1);
    EXPECT_FALSE(detail->view()->isHidden());
    // Compares the two pointers: the block replaced the picker's saved form with a new object, and
    // its content is what the composer sent.
    EXPECT_NE(handOff.saveDataDic, detail->saveDataDic());
    EXPECT_EQ(detail->saveDataDic()->value("content").toString(), QStringLiteral("读课文"));
    EXPECT_EQ(detail->indexSetForSelectedRequestData().size(), 2);
    EXPECT_EQ(detail->accessoryOneButton()->currentTitle(), QStringLiteral("确定(2)"));
    // Confirming again hands the saved form back to a new composer.
    h->tap(detail->accessoryOneButton());
    h->advance(1);
    ASSERT_NE(composer(), nullptr);
    EXPECT_EQ(composer()->handOff().saveDataDic->value("content").toString(), QStringLiteral("读课文"));
}

TEST_F(Picker, TheGridTakesNineChoicesAndIgnoresTheTenth)
{
    // Ten works, one more than the grid accepts.
    QJsonArray works;
    for (int i = 0; i < 10; ++i)
        works.append(QJsonObject{{"workId", QString::number(i)}, {"workName", QStringLiteral("作品%1").arg(i)}, {"workUrl", ""}});
    server().queueAnswer(kWorks, {{"state", "1"}, {"works", works}});
    open(3);
    for (int i = 0; i < 10; ++i)
        tapItem(i);
    // The tenth tap is dropped silently: the count stays at 9, item 9 is not chosen and no alert
    // shows.
    EXPECT_EQ(detail->accessoryNum(), 9);
    EXPECT_EQ(detail->indexSetForSelectedRequestData().size(), 9);
    EXPECT_FALSE(detail->indexSetForSelectedRequestData().contains(ui::IndexPath::forItem(9, 0)));
    EXPECT_EQ(detail->accessoryTwoButton()->currentTitle(), QStringLiteral("确定(9)"));
    EXPECT_EQ(h->visibleAlert(), nullptr);
    // Unmarking everything greys the button for synchronous classroom.
    for (int i = 0; i < 9; ++i)
        tapItem(i);
    EXPECT_EQ(detail->accessoryTwoButton()->currentTitle(), QStringLiteral("确定"));
    EXPECT_FALSE(detail->accessoryTwoButton()->isEnabled());
}

// Every row of the grid, the last one too, puts its two tiles in the same two columns, each
// 18 points in from its side.
TEST_F(Picker, TheGridsColumnsLineUpDownToTheLastRow)
{
    // Four works make two full rows, so the last row's tiles must match the first row's.
    QJsonArray works;
    for (int i = 0; i < 4; ++i)
        works.append(QJsonObject{{"workId", QString::number(i)}, {"workName", QStringLiteral("作品%1").arg(i)}, {"workUrl", ""}});
    server().queueAnswer(kWorks, {{"state", "1"}, {"works", works}});
    open(3);
    ui::CollectionView* grid = detail->mainCollectionView();
    const double width = grid->bounds().width();
    for (int i = 0; i < 4; ++i) {
        const ui::Rect tile = grid->frameForItem(ui::IndexPath::forItem(i, 0));
        // Even items start 18 points from the left edge; odd items end 18 points from the right
        // edge.
        if (i % 2 == 0)
            EXPECT_DOUBLE_EQ(tile.x(), 18) << i;
        else
            EXPECT_DOUBLE_EQ(tile.maxX(), width - 18) << i;
    }
    EXPECT_DOUBLE_EQ(grid->frameForItem(ui::IndexPath::forItem(3, 0)).x(), grid->frameForItem(ui::IndexPath::forItem(1, 0)).x());
    EXPECT_GT(grid->frameForItem(ui::IndexPath::forItem(3, 0)).y(), grid->frameForItem(ui::IndexPath::forItem(1, 0)).y());
}

TEST_F(Picker, ResourcesShowTheirPictureByFileType)
{
    // Parallel to the pictures array below; types "1" and "7" both get the same picture.
    const char* types[] = {"1", "2", "3", "4", "5", "7"};
    const char* pictures[] = {"cloudTeach_img_other", "cloudTeach_img_ppt",   "cloudTeach_img_word",
                              "cloudTeach_img_video", "cloudTeach_img_audio", "cloudTeach_img_other"};
    QJsonArray resources;
    for (const char* t : types)
        resources.append(QJsonObject{{"fileType", t}, {"fileName", QStringLiteral("文件%1").arg(t)}});
    server().queueAnswer(kResources, {{"state", "1"}, {"resources", resources}});
    open(4);
    h->screenshot(QStringLiteral("cloudteach_accessory_resources"));
    for (int i = 0; i < 6; ++i) {
        ZVAccessoryTwoCollectionViewCell* cell = detail->gridCell(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->imageView()->image().qimage(), ui::Image::named(QLatin1String(pictures[i])).qimage()) << types[i];
        EXPECT_EQ(cell->fileNameLabel()->text(), QStringLiteral("文件%1").arg(QLatin1String(types[i])));
        EXPECT_FALSE(cell->fileNameLabel()->isHidden());
    }
}

// A lesson's resources begin alike: names too long for their tiles keep their different ends
// and extensions, losing their middles.
TEST_F(Picker, LongResourceNamesKeepTheirEnds)
{
    const QStringList names{QStringLiteral("2 花的学校 第一课时 课堂教学课件.ppt"), QStringLiteral("2 花的学校 第一课时 课文朗读视频.mp4")};
    QJsonArray resources;
    for (const QString& name : names)
        resources.append(QJsonObject{{"fileType", "2"}, {"fileName", name}});
    server().queueAnswer(kResources, {{"state", "1"}, {"resources", resources}});
    open(4);
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        ZVAccessoryTwoCollectionViewCell* cell = detail->gridCell(i);
        ASSERT_NE(cell, nullptr);
        // Laid out first so the label truncates to its real width.
        cell->layoutIfNeeded();
        // The label's text keeps the whole name; only shownText is shortened.
        ASSERT_EQ(cell->fileNameLabel()->text(), names[i]);
        shown.append(cell->fileNameLabel()->shownText());
        EXPECT_TRUE(shown[i].contains(u'…')) << shown[i].toStdString();
        EXPECT_TRUE(shown[i].startsWith(QStringLiteral("2 花的"))) << shown[i].toStdString();
        // right(6) keeps the file's last six characters, e.g. "课件.ppt" and "视频.mp4", which is what
        // tells the two names apart.
        EXPECT_TRUE(shown[i].endsWith(names[i].right(6))) << shown[i].toStdString();
    }
    EXPECT_NE(shown[0], shown[1]);
}

TEST_F(Picker, TheFilterClearsTheCloudChoiceAndAsksForTheType)
{
    // The default demo answer gives four resources.
    open(4);
    ASSERT_EQ(detail->arrayForRequestData().size(), 4);
    tapItem(0);
    tapItem(1);
    // Local photos count too, and stay.
    h->tap(detail->localUploadButton());
    h->advance(0.5);
    addPhotos(1);
    // Two cloud choices plus one local photo make 3.
    EXPECT_EQ(detail->accessoryNum(), 3);
    h->tap(detail->cloudResourceButton());
    h->advance(0.5);

    // "完成" without a type only shows the picker again.
    h->tap(detail->siftButton());
    h->advance(1);
    auto* sift = qobject_cast<ZVSiftViewController*>(nav->topViewController());
    ASSERT_NE(sift, nullptr);
    EXPECT_TRUE(detail->view()->isHidden());
    ASSERT_TRUE(h->tapBarItem(sift->navigationItem()->rightBarButtonItem()));
    h->advance(1);
    EXPECT_FALSE(detail->view()->isHidden());
    EXPECT_EQ(detail->accessoryNum(), 3);

    // Queued for the filtered request, so the filtered list arrives empty and the empty text
    // shows.
    server().queueAnswer(kResources, {{"state", "1"}, {"resources", QJsonArray()}});
    h->tap(detail->siftButton());
    h->advance(1);
    sift = qobject_cast<ZVSiftViewController*>(nav->topViewController());
    ASSERT_NE(sift, nullptr);
    // Only one type is kept: choosing type 3 drops type 2, leaving ["3"].
    h->tap(sift->typeButton(2));
    h->tap(sift->typeButton(3));
    EXPECT_EQ(sift->arrayForSelectedData, QStringList{"3"});
    EXPECT_FALSE(sift->typeButton(2)->isSelected());
    h->screenshot(QStringLiteral("cloudteach_sift"));
    ASSERT_TRUE(h->tapBarItem(sift->navigationItem()->rightBarButtonItem()));
    h->advance(1);
    waitForAnswer();
    EXPECT_EQ(server().lastRequest(kResources).keys.value("type").toString(), QStringLiteral("3"));
    EXPECT_EQ(detail->siftType(), QStringLiteral("3"));
    // The filter cleared both cloud choices, leaving only the local photo counted.
    EXPECT_EQ(detail->accessoryNum(), 1);
    EXPECT_EQ(detail->accessoryTwoButton()->currentTitle(), QStringLiteral("确定(1)"));
    EXPECT_TRUE(detail->indexSetForSelectedRequestData().isEmpty());
    EXPECT_TRUE(h->hasText(QStringLiteral("没有符合条件的资源")));
    EXPECT_EQ(detail->arrayForLocalData().size(), 1);
}

TEST_F(Picker, ElectronicHomeworkConfirmsWithNothingAndBlackboardNotesNeedAPhoto)
{
    open(4);
    // Electronic homework's confirm is enabled with nothing chosen and hands over empty lists.
    h->tap(detail->accessoryTwoButton());
    h->advance(1);
    ASSERT_NE(composer(), nullptr);
    EXPECT_EQ(composer()->handOff().taskType, QStringLiteral("4"));
    EXPECT_TRUE(composer()->handOff().requestResourceArray.isEmpty());
    EXPECT_TRUE(composer()->handOff().localResourceArray.isEmpty());
    EXPECT_EQ(composer()->handOff().subjectName, QStringLiteral("语文"));
    h.reset();

    // Accessory type 2 is blackboard notes.
    open(2);
    // The add tile lights the button, yet without a photo there is nothing to hand over.
    tapItem(0);
    // Cancels the photo picker that the add tile opened.
    qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController())->cancel();
    h->advance(0.5);
    EXPECT_TRUE(detail->accessoryTwoButton()->isEnabled());
    h->tap(detail->accessoryTwoButton());
    h->advance(1);
    // The enabled button does nothing here: no composer is pushed and the picker stays visible.
    EXPECT_EQ(composer(), nullptr);
    EXPECT_FALSE(detail->view()->isHidden());
}

TEST_F(Picker, BlackboardPhotosOpenThePickerWithWhatIsLeftAndStopAtNine)
{
    open(2);
    // With no photos the grid holds only the add tile.
    EXPECT_EQ(detail->mainCollectionView()->numberOfItemsInSection(0), 1);
    addPhotos(7);
    EXPECT_EQ(detail->accessoryNum(), 7);
    // Seven photos plus the add tile make 8 items.
    EXPECT_EQ(detail->mainCollectionView()->numberOfItemsInSection(0), 8);
    h->screenshot(QStringLiteral("cloudteach_blackboard_photos"));
    tapItem(0);
    auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // Opened with room for what is left: 9 minus the 7 photos already held gives 2.
    EXPECT_EQ(picker->maxCount(), 2);
    pick({8, 9});
    EXPECT_EQ(detail->accessoryNum(), 9);
    tapItem(0);
    // At nine photos the add tile shows an alert instead of the picker, so nothing is presented
    // once it is closed.
    EXPECT_EQ(alertMessage(), QStringLiteral("温馨提示/图片只能上传九个！"));
    closeAlert();
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // A photo opens the browser at its place.
    tapItem(4);
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->count(), 9);
    EXPECT_EQ(browser->currentIndex(), 3);
    EXPECT_EQ(browser->photos()[3].url, detail->arrayForLocalData()[3]->fileURL);

    // Confirming hands the photos over.
    nav->dismissViewControllerAnimated(false);
    h->advance(1);
    h->tap(detail->accessoryTwoButton());
    h->advance(1);
    ASSERT_NE(composer(), nullptr);
    EXPECT_EQ(composer()->handOff().localResourceArray, detail->arrayForLocalData());
}

TEST_F(Picker, AVideoGoesFirstAndElectronicHomeworkLimitsItsLocalFiles)
{
    open(4);
    h->tap(detail->localUploadButton());
    h->advance(0.5);
    // The local tab hides the filter button and shows only the photo and video tiles.
    EXPECT_TRUE(detail->siftButton()->isHidden());
    EXPECT_EQ(detail->mainCollectionView()->numberOfItemsInSection(0), 2);
    addPhotos(2);
    addVideo();
    ASSERT_EQ(detail->arrayForLocalData().size(), 3);
    // The video sorts first among the local files even though it was added last.
    EXPECT_EQ(detail->arrayForLocalData().first()->fileextension, QStringLiteral("mp4"));
    EXPECT_EQ(detail->accessoryNum(), 3);
    // Item 2 is the first file after the two tiles, which is the video.
    ZVAccessoryTwoCollectionViewCell* video = detail->gridCell(2);
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->videoImageView()->isHidden());
    // A video tile's name label shows its length instead of a file name.
    EXPECT_EQ(video->fileNameLabel()->text(), QStringLiteral("0:01"));
    h->screenshot(QStringLiteral("cloudteach_homework_local"));
    // An imported video keeps the library's length with its fraction; the tile shows it whole,
    // as the picker does.
    detail->arrayForLocalData().first()->totaltime = QStringLiteral("4.96");
    detail->mainCollectionView()->reloadData();
    EXPECT_EQ(detail->gridCell(2)->fileNameLabel()->text(), QStringLiteral("0:05"));
    detail->arrayForLocalData().first()->totaltime = QStringLiteral("1");
    detail->mainCollectionView()->reloadData();

    tapItem(1);
    EXPECT_EQ(alertMessage(), QStringLiteral("温馨提示/视频只能上传一个！"));
    closeAlert();

    // The video plays; the photos after it open at their own place.
    zvtest::FakeMoviePlayer::install();
    tapItem(2);
    auto* player = qobject_cast<ZVMoviePlayerViewController*>(nav->presentedViewController());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->url().left(7), QStringLiteral("file://"));
    ASSERT_NE(zvtest::FakeMoviePlayer::last(), nullptr);
    EXPECT_EQ(zvtest::FakeMoviePlayer::last()->contentURL(), player->url());
    nav->dismissViewControllerAnimated(false);
    platform::MoviePlayer::setFactory({});
    h->advance(1);
    // Items 3 and 4 are the two photos after the video, so item 4 opens the browser at photo index
    // 1 and the browser holds only the 2 photos.
    tapItem(4);
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->count(), 2);
    EXPECT_EQ(browser->currentIndex(), 1);
    nav->dismissViewControllerAnimated(false);
    h->advance(1);

    // Up to nine: the photo tile refuses, the video tile would allow none.
    addPhotos(6);
    EXPECT_EQ(detail->accessoryNum(), 9);
    tapItem(0);
    EXPECT_EQ(alertMessage(), QStringLiteral("温馨提示/附件只能上传九个！"));
    closeAlert();
}

TEST_F(Picker, DeletingFilesByTheirButtonsRemovesTheRightOnesAndGreysTheButtonAtZero)
{
    open(4);
    h->tap(detail->localUploadButton());
    h->advance(0.5);
    addVideo();
    // Local files end up in the order video, first photo, second photo.
    addPhotos(2);
    const auto files = detail->arrayForLocalData();
    ASSERT_EQ(files.size(), 3);
    // Two taps before the grid is redrawn: each button deletes its own file.
    ZVAccessoryTwoCollectionViewCell* first = detail->gridCell(2);
    ZVAccessoryTwoCollectionViewCell* second = detail->gridCell(3);
    // Each delete button's tag is 1000 plus its file's position.
    EXPECT_EQ(first->selectButton()->tag(), 1000);
    EXPECT_EQ(second->selectButton()->tag(), 1001);
    // After the first deletion, position 1 holds files[2], yet the second button still removes
    // files[1], and its repeated tap removes nothing more.
    h->tap(first->selectButton());
    h->tap(second->selectButton());
    h->tap(second->selectButton());
    EXPECT_EQ(detail->arrayForLocalData(), (QList<std::shared_ptr<ZVFileModel>>{files[2]}));
    // Deleting the video clears the video flag, so the video tile opens the video picker again.
    EXPECT_FALSE(detail->isHasVideo());
    // The count and the button title update only after this delay.
    h->advance(0.6);
    EXPECT_EQ(detail->accessoryNum(), 1);
    EXPECT_EQ(detail->accessoryTwoButton()->currentTitle(), QStringLiteral("确定(1)"));
    // The video tile opens the picker again.
    tapItem(1);
    auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // Opened for videos only, with room for one.
    EXPECT_EQ(picker->mode(), ui::PhotoPickerController::Mode::Videos);
    EXPECT_EQ(picker->maxCount(), 1);
    picker->cancel();
    h->advance(0.5);

    // The last file now sits at item 2; deleting it brings the count to 0 and disables the button.
    h->tap(detail->gridCell(2)->selectButton());
    h->advance(0.6);
    EXPECT_EQ(detail->accessoryNum(), 0);
    EXPECT_EQ(detail->accessoryTwoButton()->currentTitle(), QStringLiteral("确定"));
    EXPECT_FALSE(detail->accessoryTwoButton()->isEnabled());
}

} // namespace ZVAccessoryDetailViewControllerTest
