// The resource home and its add-resource panel against the local server: the lesson request,
// the header, the textbook switch, collecting files with their limit and deletion, the upload
// with the cloud-disk records, and what happens when files fail or the screen has gone.
#include "Button.h"
#include "CloudTeachScreens.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "TableViewCell.h"
#include "Window.h"
#include "ZVAddReSourceViewController.h"
#include "ZVFileLocalPath.h"
#include "ZVMoviePlayerViewController.h"
#include "ZVResourceHistoryViewController.h"
#include "ZVResourceFileCollectionViewCell.h"
#include "ZVResourceHomeViewController.h"
#include "ZVError.h"
#include "LostAnswers.h"
#include "SchoolWrites.h"
#include "ZVScreenRegistry.h"
#include "ZVSiftCourseAndTextbookTableViewCell.h"
#include "ZVSiftCourseAndTextbookViewController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ZVResourceHomeViewControllerTest {

using cloudteachtest::CloudTeachTest;

const QString kLessons = QStringLiteral("cloudteach/GetYunLesson");
const QString kDisk = QStringLiteral("cloudteach/uploadFileToCloudDisk");
const QString kExist = QStringLiteral("Upload/ExistFile");
const QString kResources = QStringLiteral("cloudteach/GetResources");

class ResourceTest : public CloudTeachTest {
protected:
    static void SetUpTestSuite()
    {
        library = cloudteachtest::makePhotoLibrary(8);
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
        platform::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("ZVNavigationLeftMenuHideChange"),
                                                                  [this](const auto&) { menuPosts << QStringLiteral("hide"); });
        platform::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("ZVNavigationLeftMenuShowChange"),
                                                                  [this](const auto&) { menuPosts << QStringLiteral("show"); });
    }
    void TearDown() override
    {
        platform::PhotoLibrary::setFolderForTesting({});
        CloudTeachTest::TearDown();
    }
    void open()
    {
        vc = qobject_cast<ZVResourceHomeViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVResourceHomeViewController")));
        ASSERT_NE(vc, nullptr);
        openScreen(new ui::ViewController());
        nav->pushViewController(vc, false);
        h->settle();
        waitFor([&] { return !vc->dataSource().isEmpty(); });
    }
    ZVAddReSourceViewController* panel() { return vc->panel(); }
    void tapLesson(int section, int row)
    {
        vc->tableView()->scrollToRowAtIndexPath({row, section}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        h->tap(vc->tableView()->cellForRowAtIndexPath({row, section}));
        h->advance(0.3);
    }
    void tapTile(int item)
    {
        ZVResourceFileCollectionViewCell* cell = panel()->cellForItem(item);
        ASSERT_NE(cell, nullptr);
        h->tap(cell->imageView());
        h->settle();
    }
    // The first `count` photos of the library, from `first` on.
    void addPhotos(int count, int first = 0)
    {
        tapTile(0);
        auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
        ASSERT_NE(picker, nullptr);
        for (int i = first; i < first + count; ++i)
            picker->togglePickAtIndex(i);
        picker->done();
        h->advance(0.5);
    }
    std::shared_ptr<ZVFileModel> fakeFile(const QString& name, int bytes, const QString& seconds = QString())
    {
        auto file = std::make_shared<ZVFileModel>();
        file->fileURL = ZVFileLocalPath::getTempPath() + u'/' + name;
        QFile f(file->fileURL);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, char(name.size())));
        f.flush();
        // Made at a known moment, which a recording's or a video's name tells.
        EXPECT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(5, 41)), QFileDevice::FileModificationTime));
        file->totaltime = seconds;
        QImage still(16, 12, QImage::Format_RGB32);
        still.fill(Qt::darkBlue);
        file->thumbnail = still;
        return file;
    }
    // A recording and a video, as the recorder and the video export hand them over.
    void addRecordingAndVideo()
    {
        vc->completeWithInfo(nullptr, fakeFile(QStringLiteral("take.mp3"), 900));
        panel()->setVideoModel(fakeFile(QStringLiteral("clip.mp4"), 1500, QStringLiteral("75")));
        panel()->reloadData();
        h->settle();
    }
    QJsonArray registered() { return server().lastRequest(kDisk).keys.value(QStringLiteral("resources")).toArray(); }
    // Confirms the panel with the registration's answer lost and the lesson's resources not to be
    // read at once: the teacher is told trying again is safe.
    void loseRegistration()
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDisk, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kResources, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        const int read = server().requestCount(kResources);
        h->tap(panel()->uploadButton());
        waitFor([&] { return answeredSince(kResources, read); });
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
    }

    static inline QTemporaryDir* library = nullptr;
    ZVResourceHomeViewController* vc = nullptr;
    QObject observer;
    QStringList menuPosts;
};

TEST_F(ResourceTest, TheFirstRequestSendsTheTypeOnlyAndTheSwitchSendsTheChosenBook)
{
    // Before a first good answer there is no book to switch from: the page that says why lies
    // over the header, 切换 included, and a tap there asks again by the type alone.
    server().queueAnswer(kLessons, {{"state", "0"}, {"message", QStringLiteral("请先设置教材")}});
    vc = new ZVResourceHomeViewController();
    openScreen(new ui::ViewController());
    nav->pushViewController(vc, false);
    waitFor([&] { return h->hudText() == QStringLiteral("请先设置教材"); });
    EXPECT_EQ(server().lastRequest(kLessons).keys.keys(), (QStringList{"token", "type", "userId"}));
    const int before = server().requestCount(kLessons);
    h->tap(vc->switchButton());
    waitFor([&] { return answeredSince(kLessons, before); });
    EXPECT_EQ(nav->topViewController(), vc);
    waitFor([&] { return !vc->dataSource().isEmpty(); });
    const QStringList keys = server().lastRequest(kLessons).keys.keys();
    EXPECT_EQ(keys, (QStringList{"token", "type", "userId"}));
    EXPECT_EQ(server().lastRequest(kLessons).keys.value("type").toString(), QStringLiteral("1"));
    EXPECT_EQ(vc->title(), QStringLiteral("上传资源"));
    EXPECT_EQ(vc->bookId(), QStringLiteral("b3101"));
    EXPECT_EQ(vc->classLabel()->text(), vc->bookModel()->gradeName + vc->bookModel()->semesterDesc);
    EXPECT_EQ(vc->nameLabel()->text(), QStringLiteral("语文 | 人教版语文三年级上册"));
    h->advance(0.5);
    h->screenshot(QStringLiteral("cloudteach_resource_home"));

    h->tap(vc->switchButton());
    h->advance(1);
    auto* list = qobject_cast<ZVSiftCourseAndTextbookViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->oldTextbookId(), QStringLiteral("b3101"));
    waitFor([&] { return list->arrayForRequestData().size() == 3; });
    auto* cell = static_cast<ZVSiftCourseAndTextbookTableViewCell*>(list->mainTableView()->cellForRowAtIndexPath({1, 0}));
    h->tap(cell->siftTextbookButton());
    h->advance(1);
    EXPECT_EQ(nav->topViewController(), vc);
    waitFor([&] { return vc->bookId() == u"b3201" && vc->bookModel()->subjectName == u"数学"; });
    EXPECT_EQ(server().lastRequest(kLessons).keys.value("bookId").toString(), QStringLiteral("b3201"));
    EXPECT_EQ(server().lastRequest(kLessons).keys.value("type").toString(), QStringLiteral("1"));
}

TEST_F(ResourceTest, TheNameLineSurvivesShortBookNames)
{
    struct Case {
        const char16_t* bookName;
        const char16_t* middle;
    };
    // Only a name made of subject, edition, grade and term loses its ends; any other is whole,
    // never cut at its start.
    for (const Case& c : {Case{u"语文人教版三年级上册", u"人教版"}, Case{u"语文三年级上册", u""}, Case{u"人教版语文三年级上册", u"人教版语文三年级上册"},
                          Case{u"语文读本", u"语文读本"}, Case{u"语文", u"语文"}, Case{u"", u""}}) {
        ZVBookModel book;
        book.bookName = QString::fromUtf16(c.bookName);
        book.subjectName = QStringLiteral("语文");
        book.gradeName = QStringLiteral("三年级");
        book.semesterDesc = QStringLiteral("上册");
        EXPECT_EQ(ZVResourceHomeViewController::nameLineMiddle(book), QString::fromUtf16(c.middle)) << book.bookName.toStdString();
    }
    // A short name from the server is shown, not a crash; a refusal keeps the list.
    server().queueAnswer(kLessons, {{"state", "1"},
                                    {"message", ""},
                                    {"book", QJsonObject{{"bookId", "b1"}, {"bookName", QStringLiteral("语")}, {"subjectName", QStringLiteral("语文")},
                                                         {"gradeName", QStringLiteral("三年级")}, {"units", QJsonArray()}}}});
    vc = new ZVResourceHomeViewController();
    openScreen(new ui::ViewController());
    nav->pushViewController(vc, false);
    waitFor([&] { return vc->bookId() == u"b1"; });
    EXPECT_EQ(vc->nameLabel()->text(), QStringLiteral("语文 | 语"));
    EXPECT_EQ(vc->tableView()->numberOfSections(), 0);
    server().queueAnswer(kLessons, {{"state", "0"}, {"message", ""}});
    vc->loadData();
    waitFor([&] { return h->hudText() == QStringLiteral("获取数据失败"); });
    EXPECT_EQ(server().lastRequest(kLessons).keys.value("bookId").toString(), QStringLiteral("b1"));
}

TEST(ResourceFileTile, AVideoTileShowsTheLengthInWholeSeconds)
{
    // An imported video's length keeps the photo library's fraction.
    const struct {
        const char* totaltime;
        const char* shown;
    } cases[] = {{"75", "1:15"}, {"74.6", "1:15"}, {"5.04", "0:05"}, {"4.96", "0:05"}, {"", "0:00"}};
    for (const auto& c : cases) {
        ZVResourceFileCollectionViewCell cell(ui::Rect(0, 0, 100, 100));
        cell.setTime(QString::fromLatin1(c.totaltime));
        EXPECT_EQ(cell.timeLabel()->text(), QString::fromLatin1(c.shown)) << c.totaltime;
    }
}

TEST_F(ResourceTest, ThePanelCountsUpToNineAndDeletesByTag)
{
    open();
    tapLesson(0, 0);
    EXPECT_EQ(menuPosts, QStringList{"hide"});
    EXPECT_EQ(panel()->view()->superview(), nav->view());
    EXPECT_EQ(panel()->view()->x(), 0);
    EXPECT_EQ(panel()->uploadButton()->currentTitle(), QStringLiteral("上传(0)"));
    EXPECT_FALSE(panel()->uploadButton()->isEnabled());
    addPhotos(1);
    EXPECT_EQ(panel()->uploadButton()->currentTitle(), QStringLiteral("上传(1)"));
    EXPECT_TRUE(panel()->uploadButton()->isEnabled());
    addPhotos(6);
    addRecordingAndVideo();
    EXPECT_EQ(panel()->count(), 9);
    h->screenshot(QStringLiteral("cloudteach_resource_panel"));
    EXPECT_EQ(panel()->cellForItem(2)->timeLabel()->text(), QStringLiteral("1:15"));
    EXPECT_FALSE(panel()->cellForItem(2)->bottomView()->isHidden());
    EXPECT_TRUE(panel()->cellForItem(3)->bottomView()->isHidden());

    // The photo tile refuses a tenth file; the voice tile plays the recording.
    tapTile(0);
    EXPECT_EQ(h->hudText(), QStringLiteral("最多添加9个文件"));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    h->advance(1);
    tapTile(1);
    ASSERT_NE(nav->presentedViewController(), nullptr);
    nav->dismissViewControllerAnimated(false);
    h->settle();

    // Deleting the recording gives the voice tile back; deleting the second photo keeps order.
    const auto first = panel()->photos()[0], third = panel()->photos()[2];
    h->tap(panel()->cellForItem(1)->deleteButton());
    h->settle();
    EXPECT_EQ(panel()->count(), 8);
    EXPECT_EQ(panel()->cellForItem(1)->imageView()->image().name(), QStringLiteral("sendHomework_img_addVoice"));
    EXPECT_TRUE(panel()->cellForItem(1)->deleteButton()->isHidden());
    h->tap(panel()->cellForItem(4)->deleteButton());
    h->settle();
    EXPECT_EQ(panel()->photos()[0], first);
    EXPECT_EQ(panel()->photos()[1], third);
    EXPECT_EQ(panel()->cellForItem(3)->deleteButton()->tag(), 3);
    EXPECT_EQ(panel()->cellForItem(4)->deleteButton()->tag(), 4);

    // A photo opens the browser at its place.
    tapTile(4);
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photos()[1].url, third->fileURL);
    nav->dismissViewControllerAnimated(false);
    h->settle();

    // The same lesson again finds the files; another lesson starts empty.
    panel()->dismissSelf();
    h->advance(0.3);
    EXPECT_EQ(menuPosts, (QStringList{"hide", "show"}));
    EXPECT_EQ(panel()->view()->superview(), nullptr);
    tapLesson(0, 0);
    EXPECT_EQ(panel()->count(), 7);
    panel()->dismissSelf();
    h->advance(0.3);
    tapLesson(0, 1);
    EXPECT_EQ(panel()->count(), 0);
    EXPECT_EQ(panel()->uploadButton()->currentTitle(), QStringLiteral("上传(0)"));
}

// Every tile stands in one of the two columns, whatever the number of picks: a last line of
// one or two lines up with the lines above it.
TEST_F(ResourceTest, PicksLineUpWithTheColumnsAbove)
{
    open();
    tapLesson(0, 0);
    h->advance(1);
    const double columns[] = {panel()->cellForItem(0)->frame().x(), panel()->cellForItem(1)->frame().x()};
    ASSERT_LT(columns[0], columns[1]);
    for (int picks = 1; picks <= 4; ++picks) {
        SCOPED_TRACE(picks);
        addPhotos(1);
        h->settle();
        ASSERT_EQ(panel()->count(), picks);
        // The three add tiles, then the picks.
        for (int item = 0; item < 3 + picks; ++item) {
            ZVResourceFileCollectionViewCell* cell = panel()->cellForItem(item);
            ASSERT_NE(cell, nullptr);
            EXPECT_DOUBLE_EQ(cell->frame().x(), columns[item % 2]) << "item " << item;
        }
    }
}

// The +, the microphone and the camera sit in the middle of their tiles, well inside the dashed
// frames, as drawn.
TEST_F(ResourceTest, TheAddTilesSymbolsSitWellInsideTheirFrames)
{
    open();
    tapLesson(0, 0);
    h->advance(1);
    const QImage shot = h->window()->grab().toImage();
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        ZVResourceFileCollectionViewCell* cell = panel()->cellForItem(item);
        ASSERT_NE(cell, nullptr);
        const ui::Rect tile = cell->imageView()->frameInWindow();
        ASSERT_EQ(tile.width(), tile.height());
        const double margin = cloudteachtest::symbolMargin(shot, tile);
        EXPECT_LT(margin, 0.5) << "a symbol is drawn";
        EXPECT_GE(margin, 0.25);
    }
    h->screenshot(QStringLiteral("cloudteach_resource_panel_tiles"));
}

TEST_F(ResourceTest, DraggingThePanelStopsAtItsEdgeSnapsBackOrClosesIt)
{
    open();
    tapLesson(0, 0);
    ui::CollectionView* grid = panel()->baseView();
    ASSERT_EQ(grid->x(), 60);
    // Left: the grid stops at its edge. A short drag right snaps back; a long one closes.
    struct Case {
        double from, to;
        bool closes;
    };
    for (const Case& c : {Case{200, 120, false}, Case{100, 160, false}, Case{100, 300, true}}) {
        SCOPED_TRACE(c.to);
        h->drag({c.from, 400}, {c.to, 400}, 6);
        EXPECT_EQ(grid->x(), c.closes ? grid->x() : 60.0);
        h->advance(0.4);
        EXPECT_EQ(grid->x(), 60);
        EXPECT_EQ(panel()->view()->superview() == nullptr, c.closes);
    }
    EXPECT_EQ(menuPosts, (QStringList{"hide", "show"}));
}

TEST_F(ResourceTest, ConfirmingUploadsThenRegistersVideoRecordingAndPhotosInOrder)
{
    open();
    // An empty panel only slides out.
    tapLesson(0, 0);
    panel()->comfirmUpload();
    h->advance(0.3);
    EXPECT_EQ(panel()->view()->superview(), nullptr);
    h->advance(1);
    EXPECT_EQ(server().requestCount(kExist), 0);

    tapLesson(0, 0);
    addPhotos(2);
    addRecordingAndVideo();
    h->tap(panel()->uploadButton());
    waitFor([&] { return h->hudText() == QStringLiteral("上传成功"); });
    const QJsonArray records = registered();
    ASSERT_EQ(records.size(), 4);
    const QStringList extensions{"mp4", "mp3", "jpg", "jpg"}, codes{"4", "5", "6", "6"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject r = records[i].toObject();
        EXPECT_EQ(r.keys(), (QStringList{"fileExtension", "fileKey", "fileName", "fileSize", "fileType"}));
        EXPECT_EQ(r.value("fileExtension").toString(), extensions[i]);
        EXPECT_EQ(r.value("fileType").toString(), codes[i]);
        EXPECT_FALSE(r.value("fileKey").toString().isEmpty());
    }
    // Each under what it is called: the recording and the video made in the app by what they
    // are and when, the photos by their names in the library.
    const QStringList names{QStringLiteral("视频 12-14 05:41.mp4"), QStringLiteral("录音 12-14 05:41.mp3"),
                            QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records[i].toObject().value("fileName").toString(), names[i]) << i;
    EXPECT_EQ(records[1].toObject().value("fileSize").toString(), QStringLiteral("900"));
    EXPECT_EQ(server().lastRequest(kDisk).keys.value("lessonId").toString(), vc->currentLesson()->lessonId);
    EXPECT_EQ(panel()->count(), 0);
    EXPECT_EQ(h->hudTexts().count(QStringLiteral("加载中...")), 0);
}

TEST_F(ResourceTest, FailedFilesAreNotRegisteredAndStayToBeTriedAgain)
{
    open();
    tapLesson(0, 0);
    addPhotos(2);
    const auto failing = panel()->photos()[0];
    for (int i = 0; i < 6; ++i)
        server().queueFault(kExist, dev::Fault::Http500);
    h->tap(panel()->uploadButton());
    waitFor([&] { return h->hudText() == QStringLiteral("有文件上传失败"); });
    ASSERT_EQ(registered().size(), 1);
    EXPECT_FALSE(registered()[0].toObject().value("fileKey").toString().isEmpty());
    EXPECT_EQ(panel()->photos(), QList<std::shared_ptr<ZVFileModel>>{failing});

    // Nothing got through: nothing is registered, everything stays.
    h->advance(1);
    tapLesson(0, 0);
    for (int i = 0; i < 6; ++i)
        server().queueFault(kExist, dev::Fault::Http500);
    const int before = server().requestCount(kExist);
    h->tap(panel()->uploadButton());
    // The one photo left is asked about six times, every try refused.
    waitFor([&] { return answeredSince(kExist, before + 5) && h->hudText() == QStringLiteral("有文件上传失败"); });
    EXPECT_EQ(server().requestCount(kExist), before + 6);
    EXPECT_EQ(server().requestCount(kDisk), 1);
    EXPECT_EQ(panel()->count(), 1);

    // A refused or lost registration keeps the files and leaves no busy message.
    struct Case {
        bool drop;
        const char16_t* toast;
    };
    for (const Case& c : {Case{false, u"上传失败"}, Case{true, u"网络异常，可放心重试"}}) {
        h->advance(1);
        tapLesson(0, 0);
        if (c.drop)
            server().queueFault(kDisk, dev::Fault::Drop);
        else
            server().queueAnswer(kDisk, {{"state", "0"}, {"message", QStringLiteral("空间不足")}});
        h->tap(panel()->uploadButton());
        waitFor([&] { return h->hudText() == QString::fromUtf16(c.toast); });
        EXPECT_EQ(panel()->count(), 1);
        EXPECT_EQ(h->hudTexts().count(QStringLiteral("加载中...")), 0);
    }
}

TEST_F(ResourceTest, TheUploadAndTheRegistrationRunOnAfterTheScreenHasGone)
{
    open();
    tapLesson(0, 0);
    addPhotos(2);
    h->tap(panel()->uploadButton());
    const QString lessonId = vc->currentLesson()->lessonId;
    QPointer<ZVResourceHomeViewController> gone(vc);
    nav->popViewControllerAnimated(false);
    h->advance(1);
    waitFor([&] { return !gone; });
    waitFor([&] { return server().requestCount(kDisk) == 1; });
    EXPECT_EQ(registered().size(), 2);
    EXPECT_EQ(server().lastRequest(kDisk).keys.value("lessonId").toString(), lessonId);
    h->advance(1);
}

// A registration whose answer is lost, in each way an answer can be lost: the transport's own
// second try is answered as the first, or the lesson's resources are read at once. The lesson
// holds the photo once, the teacher is told it was uploaded, and the photo leaves the panel.
TEST_F(ResourceTest, ALostRegistrationTheLessonHoldsIsToldAsUploaded)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    open();
    int row = 0;
    for (const Loss loss : {Loss::Close, Loss::ServerError, Loss::NoState}) {
        SCOPED_TRACE(int(loss));
        tapLesson(0, row);
        const QString held = QStringLiteral("SELECT COUNT(*) FROM lesson_resources WHERE teacher_id <> '' AND lesson_id = '%1'")
                                 .arg(vc->currentLesson()->lessonId);
        addPhotos(1, row++);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kDisk, 1, loss);
        h->tap(panel()->uploadButton());
        waitFor([&] { return pendingReplies().isEmpty() && h->hudText() == QStringLiteral("上传成功"); });
        EXPECT_EQ(network.answersCut(), 1);
        EXPECT_EQ(zvtest::rowCount(server(), held), 1);
        EXPECT_EQ(panel()->count(), 0);
        h->advance(2);
    }
}

// A registration whose answer is lost while the lesson's resources cannot be read either: the
// files stay in the panel, and the teacher is told trying again is safe. Whatever the next
// confirmation (the same, with a recording added, twenty minutes later, a school that keeps no
// answers), the lesson holds the photo once and the photo leaves the panel; the teacher is told
// it was uploaded, and of a recording added meanwhile, that it stays, not sent.
TEST_F(ResourceTest, ALostRegistrationConfirmedAgainIsOneResource)
{
    open();
    int row = 0;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        zvtest::beforeFirstSend(server(), retry);
        // A lesson of its own for each case.
        tapLesson(0, row++);
        const QString lessonId = vc->currentLesson()->lessonId;
        const auto held = [&] {
            return zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM lesson_resources WHERE teacher_id <> '' AND lesson_id = '%1'").arg(lessonId));
        };
        addPhotos(1);
        loseRegistration();
        EXPECT_EQ(panel()->count(), 1);
        EXPECT_EQ(held(), 1);
        h->advance(2);

        zvtest::beforeRetry(server(), retry);
        tapLesson(0, row - 1);
        if (retry == zvtest::LostRetry::Changed) {
            vc->completeWithInfo(nullptr, fakeFile(QStringLiteral("take.mp3"), 900));
            panel()->reloadData();
            h->settle();
        }
        const int registered = server().requestCount(kDisk), asked = server().requestCount(kResources);
        h->tap(panel()->uploadButton());
        // The recording added would be registered beside the photo the lesson holds: it is not
        // sent unasked, and the teacher is told.
        const QString toast = retry == zvtest::LostRetry::Changed ? ZVResourceHomeViewController::heldOtherFilesText(1, 1) : QStringLiteral("上传成功");
        waitFor([&] { return answeredSince(kResources, asked) && h->hudText() == toast; });
        EXPECT_EQ(server().requestCount(kDisk), registered);
        EXPECT_EQ(held(), 1);
        EXPECT_TRUE(panel()->photos().isEmpty());
        EXPECT_EQ(panel()->count(), retry == zvtest::LostRetry::Changed ? 1 : 0);
        EXPECT_EQ(h->hudTexts().count(QStringLiteral("加载中...")), 0);
        h->advance(2);
    }
    server().setKeepsAnswers(true);
}

// The photo of a lost registration the lesson holds is taken out of the panel and another photo
// picked in its place: registering it would add a second picture beside the first one, which the
// teacher, told the first failed, did not ask for. The teacher is told what the lesson holds and
// that the new photo was not uploaded, which stays in the panel; confirmed again, knowingly, it is
// registered and the lesson holds both.
TEST_F(ResourceTest, AnotherPhotoAfterALostRegistrationTheLessonHoldsIsToldNotSent)
{
    open();
    tapLesson(0, 0);
    const QString lessonId = vc->currentLesson()->lessonId;
    const auto names = [&] {
        QStringList held;
        server().withState([&](dev::DevState& s) {
            dev::Sql q(s, QStringLiteral("SELECT file_name FROM lesson_resources WHERE teacher_id <> '' AND lesson_id = ? ORDER BY sort"));
            q.bind(lessonId);
            while (q.next())
                held.append(q.text(0));
        });
        return held;
    };
    addPhotos(1);
    loseRegistration();
    ASSERT_EQ(names(), QStringList{QStringLiteral("p0.jpg")});
    h->advance(2);

    tapLesson(0, 0);
    h->tap(panel()->cellForItem(3)->deleteButton());
    h->settle();
    ASSERT_EQ(panel()->count(), 0);
    addPhotos(1, 1);
    ASSERT_EQ(panel()->uploadButton()->currentTitle(), QStringLiteral("上传(1)"));
    const auto second = panel()->photos().value(0);
    const int registered = server().requestCount(kDisk), asked = server().requestCount(kResources);
    h->tap(panel()->uploadButton());
    waitFor([&] { return answeredSince(kResources, asked) && !h->hudTexts().contains(QStringLiteral("加载中...")) && !h->hudText().isEmpty(); });
    EXPECT_EQ(h->hudText(), QStringLiteral("学校已收到上次上传的1个文件，这次的1个文件未上传"));
    EXPECT_EQ(server().requestCount(kDisk), registered);
    EXPECT_EQ(names(), QStringList{QStringLiteral("p0.jpg")});
    EXPECT_EQ(panel()->photos(), QList<std::shared_ptr<ZVFileModel>>{second});
    h->advance(2);

    tapLesson(0, 0);
    h->tap(panel()->uploadButton());
    waitFor([&] { return server().requestCount(kDisk) == registered + 1 && h->hudText() == QStringLiteral("上传成功"); });
    EXPECT_EQ(names(), (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")}));
    EXPECT_EQ(panel()->count(), 0);
    EXPECT_EQ(h->hudTexts().count(QStringLiteral("加载中...")), 0);
}

// A registration whose answer and the check after it were lost; the teacher leaves the screen,
// or the app is closed and started again (twenty minutes later, past the school's envelope
// window, for one case): a new resource home, the same lesson, and a photo picked again. The same
// photo is not registered again and is told as uploaded; another one is not registered beside
// the first and is told as not uploaded.
TEST_F(ResourceTest, ALostRegistrationIsAskedAboutFromAnotherOpeningAndAfterARestart)
{
    enum class Road { AnotherOpening, Restart, RestartPastTheWindow };
    struct Case {
        const char* name;
        Road road;
        int photo;  // picked again: the lost one is the first
        QString toast;
        int panelAfter;
    };
    const Case cases[] = {
        {"another opening, the same photo", Road::AnotherOpening, 0, QStringLiteral("上传成功"), 0},
        {"a restart, the same photo", Road::Restart, 0, QStringLiteral("上传成功"), 0},
        {"a restart past the window, the same photo", Road::RestartPastTheWindow, 0, QStringLiteral("上传成功"), 0},
        {"a restart, another photo", Road::Restart, 1, ZVResourceHomeViewController::heldOtherFilesText(1, 1), 1},
    };
    ASSERT_TRUE(zvtest::openAppDatabase());
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        tapLesson(0, row);
        const QString lessonId = vc->currentLesson()->lessonId;
        const QString held = QStringLiteral("SELECT COUNT(*) FROM lesson_resources WHERE teacher_id <> '' AND lesson_id = '%1'").arg(lessonId);
        addPhotos(1);
        loseRegistration();
        ASSERT_EQ(zvtest::rowCount(server(), held), 1);
        h->advance(2);

        if (c.road == Road::AnotherOpening) {
            QPointer<ZVResourceHomeViewController> gone(vc);
            nav->popViewControllerAnimated(false);
            h->advance(1);
            waitFor([&] { return !gone; });
        } else {
            h->open(new ui::ViewController());
            h->settle();
            ASSERT_TRUE(zvtest::restartApp(QStringLiteral("teacher")));
            if (c.road == Road::RestartPastTheWindow)
                zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
        }
        open();
        tapLesson(0, row++);
        ASSERT_EQ(panel()->count(), 0);
        addPhotos(1, c.photo);
        const int registered = server().requestCount(kDisk), asked = server().requestCount(kResources);
        h->tap(panel()->uploadButton());
        waitFor([&] { return answeredSince(kResources, asked) && h->hudText() == c.toast; });
        EXPECT_EQ(server().requestCount(kDisk), registered);
        EXPECT_EQ(zvtest::rowCount(server(), held), 1);
        EXPECT_EQ(panel()->count(), c.panelAfter);
        h->advance(2);
    }
}

// A single file opens by itself: a photo's path in the browser, a video's address in the
// player; the recording type and an empty address open nothing.
TEST_F(ResourceTest, OneFileOpensThePhotoBrowserOrTheMoviePlayer)
{
    open();
    const QString photo = QDir(library->path()).entryInfoList(QDir::Files, QDir::Name).first().absoluteFilePath();
    const QString movie = QStringLiteral("http://files.zarvo.test/clip.mp4");
    struct Case {
        int type;
        QString fileURL;
        const char* opens; // "browser", "player" or ""
    };
    const Case cases[] = {{0, photo, "browser"}, {2, movie, "player"}, {1, photo, ""}, {0, QString(), ""}, {2, QString(), ""}, {5, movie, ""}};
    for (const Case& c : cases) {
        vc->reSourceVCDidSelectedFileTypeFileURL(panel(), c.type, c.fileURL);
        h->advance(0.5);
        ui::ViewController* shown = nav->presentedViewController();
        const QString what = QLatin1String(c.opens);
        if (what.isEmpty()) {
            EXPECT_EQ(shown, nullptr) << c.type << c.fileURL.toStdString();
            continue;
        }
        if (what == u"browser") {
            auto* browser = qobject_cast<ui::PhotoBrowser*>(shown);
            ASSERT_NE(browser, nullptr);
            ASSERT_EQ(browser->photos().size(), 1);
            EXPECT_EQ(browser->photos()[0].url, photo);
            h->screenshot(QStringLiteral("cloudteach_resource_one_photo"));
        } else {
            auto* player = qobject_cast<ZVMoviePlayerViewController*>(shown);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->url(), movie);
        }
        nav->dismissViewControllerAnimated(false);
        h->settle();
    }
}

// Putting away a screen shown over the resource home also goes back to the start of the stack.
TEST_F(ResourceTest, HidingAShownScreenReturnsToTheRoot)
{
    open();
    vc->reSourceVCDidSelectedFileTypeFileURL(panel(), 2, QStringLiteral("http://files.zarvo.test/clip.mp4"));
    h->advance(0.5);
    ui::ViewController* shown = nav->presentedViewController();
    ASSERT_NE(shown, nullptr);
    vc->dissmissViewController(shown);
    h->advance(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_NE(nav->topViewController(), vc);

    // With nothing shown it only goes back.
    open();
    vc->dissmissViewController(nullptr);
    h->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ResourceTest, TheUploadHistoryIsAWhitePageByName)
{
    ui::ViewController* screen = ZVScreenRegistry::create(QStringLiteral("ZVResourceHistoryViewController"));
    auto* history = qobject_cast<ZVResourceHistoryViewController*>(screen);
    ASSERT_NE(history, nullptr);
    openScreen(history);
    h->settle();
    EXPECT_EQ(history->title(), QStringLiteral("上传记录"));
    EXPECT_EQ(history->view()->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(history->view()->subviews().isEmpty());
    h->screenshot(QStringLiteral("cloudteach_resource_history"));
}

} // namespace ZVResourceHomeViewControllerTest
