// The elite-class list and the about page of a class: the cards, the head teacher's name width,
// the timeline a card opens, the about page's sections, photo grid and fading bar, and failures.
#include "CollectionView.h"
#include "CollectionViewCell.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "PhotoBrowser.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVEliteClassAboutViewController.h"
#include "ZVEliteClassHomeViewController.h"
#include "ZVEliteClassInfoView.h"
#include "ZVEliteClassListViewController.h"
#include "ZVEliteClassTableViewCell.h"
#include "ZVAppStoreViewController.h"
#include "ZVRecurrenceViewController.h"
#include "WebImage.h"

#include <QSet>

namespace ZVEliteClassListViewControllerTest {

using namespace learntest;

// Runs the elite-class list and about screens against the dev server and checks what they show,
// where a card leads, and what happens on failed or empty answers. Each test signs in as a parent.
// It then opens a screen through openList or openAbout, which note the path's request count, push
// the screen, and wait until a newer answer has been handled before settling. Tests that need a
// special reply queue it on the server before opening. The keys the screen sent are read back from
// the server's last request for that path.
const QString kListPath = QStringLiteral("appCenter/getEliteSchoolInfos");
const QString kAboutPath = QStringLiteral("appCenter/getAboutEliteSchool");

// Every test here starts signed in as a parent; the ASSERT in SetUp ends the test at once if
// sign-in fails, so no screen is opened without a session.
class EliteClasses : public LearnScreenTest {
protected:
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("parent"));
    }
    ZVEliteClassListViewController* openList()
    {
        auto* list = new ZVEliteClassListViewController();
        // The child is handed to the list so that the first test can check two things: its student
        // id goes into the request, and the same child object reaches the timeline.
        auto child = std::make_shared<ZVChildrenInfo>();
        child->studentId = QStringLiteral("20001");
        child->studentName = QStringLiteral("李小明");
        list->setChildrenInfo(child);
        // The count is taken before the push so the wait below only accepts an answer to this
        // screen's request; the failure test opens the list once per case, and an older answer
        // would otherwise end the wait early.
        const int before = server().requestCount(kListPath);
        push(list);
        // An answer alone is not enough, since the screen may still show the busy message while it
        // handles it; the busy text alone is not enough either, since it may not have appeared
        // yet.
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(kListPath, before) && h.hudText() != QStringLiteral("加载中..."); }));
        h.settle();
        return list;
    }
    // The default id is the one the about test expects to find under the request's eliteId key.
    ZVEliteClassAboutViewController* openAbout(const QString& eliteId = QStringLiteral("3001"))
    {
        auto* about = new ZVEliteClassAboutViewController();
        about->setEliteId(eliteId);
        const int before = server().requestCount(kAboutPath);
        push(about);
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(kAboutPath, before) && h.hudText() != QStringLiteral("加载中..."); }));
        h.settle();
        return about;
    }
};

TEST_F(EliteClasses, TheListShowsOneCardPerClassInReplyOrderAndACardOpensItsTimelineAtOnce)
{
    ZVEliteClassListViewController* list = openList();
    EXPECT_EQ(list->title(), QStringLiteral("名校课堂"));
    EXPECT_EQ(server().lastRequest(kListPath).keys.value("studentId").toString(), QStringLiteral("20001"));
    ui::TableView* table = list->tableView();
    // Each class is its own section of one row, and index paths are written row first. So two
    // sections mean two classes in the reply, and {0, 1} is the second card.
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 255);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 8);
    // The second card starts at 8 + 255 + 7 + 8 = 278: the first card's top offset and height,
    // plus 15 more points before the next card.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).y(), 8 + 255 + 7 + 8);
    auto* card = qobject_cast<ZVEliteClassTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->classNameLabel()->text(), QStringLiteral("英语精品班"));
    EXPECT_EQ(card->schoolNameLabel()->text(), QStringLiteral("北城外国语小学"));
    EXPECT_EQ(card->chargeNameLabel()->text(), QStringLiteral("林晓"));
    EXPECT_TRUE(card->schoolIntroLabel()->text().startsWith(QStringLiteral("北城外国语小学创办于")));
    h.screenshot(QStringLiteral("learn-elite-list"));

    // No wait follows the tap. The timeline must be on top right away, with the tapped card's id
    // 3002 and the very same child object, since the shared pointers themselves are compared.
    tapRow(table, {0, 1});
    auto* timeline = top<ZVEliteClassHomeViewController>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->eliteId(), QStringLiteral("3002"));
    EXPECT_EQ(timeline->childrenInfo(), list->childrenInfo());
}

TEST_F(EliteClasses, TheHubsRowsMakeTheRealScreensByName)
{
    struct Case {
        const char* name;
        std::function<bool(ui::ViewController*)> is;
    };
    const QList<Case> cases{
        {"ZVEliteClassListViewController", [](ui::ViewController* vc) { return qobject_cast<ZVEliteClassListViewController*>(vc) != nullptr; }},
        {"ZVRecurrenceViewController", [](ui::ViewController* vc) { return qobject_cast<ZVRecurrenceViewController*>(vc) != nullptr; }},
        {"ZVAppStoreViewController", [](ui::ViewController* vc) { return qobject_cast<ZVAppStoreViewController*>(vc) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Screens made by name are never pushed, so the unique_ptr owns and deletes each one;
        // SCOPED_TRACE names the class that fails.
        std::unique_ptr<ui::ViewController> screen(ZVScreenRegistry::create(QLatin1String(c.name)));
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(c.is(screen.get()));
        // Besides being of the named class, each made screen must also implement
        // ZVChildrenInfoInput.
        EXPECT_NE(dynamic_cast<ZVChildrenInfoInput*>(screen.get()), nullptr) << "the hub hands it the child";
    }
}

TEST_F(EliteClasses, TheHeadTeachersNameGetsAtLeast64PointsAndAtMost205)
{
    // One card is reused for every case, so each setClassInfo call must work the width out again
    // rather than keep the previous name's.
    ZVEliteClassTableViewCell card;
    struct Case {
        QString name;
        double low, high;
    };
    // An empty name and a two-character name both stay at the 64-point floor. A six-character name
    // must pass it, and forty characters must stay near the cap however long the text is.
    const QList<Case> cases{
        {"", 64, 64},
        {"林晓", 64, 64},
        {"欧阳晓晓老师", 69.01, 205},
        {QString(40, u'长'), 195, 205}, // wrapped inside the 200-point box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto info = std::make_shared<ZVSchoolClassInfo>();
        info->chargeName = c.name;
        card.setClassInfo(info);
        EXPECT_GE(card.chargeNameLabelWidth(), c.low);
        EXPECT_LE(card.chargeNameLabelWidth(), c.high);
    }
    // Missing pictures show the placeholders.
    card.setClassInfo(std::make_shared<ZVSchoolClassInfo>());
    EXPECT_EQ(card.schoolImageView()->image().name(), QStringLiteral("zarvo_school_insignia_default"));
    EXPECT_EQ(card.chargeImageView()->image().name(), QStringLiteral("menu_role_header_default"));
}

TEST_F(EliteClasses, AFailedOrEmptyListShowsNoCards)
{
    // failedAnswers builds the refused and lost-answer cases, each with the toast it must leave.
    // The added empty case answers success with no classes and, with an empty QString as its
    // toast, expects no message at all.
    QList<FailedAnswer> cases = failedAnswers(kListPath, QStringLiteral("无权查看"), QStringLiteral("加载失败"));
    cases.append({"empty", [](dev::DevServer& s) { s.queueAnswer(kListPath, {{"state", "1"}, {"eliteSchoolInfos", QJsonArray()}}); }, QString()});
    for (const FailedAnswer& f : cases) {
        SCOPED_TRACE(f.name);
        f.arrange(server());
        // Each case opens a fresh list on top of the last, and only the new screen's section count
        // is checked.
        ZVEliteClassListViewController* list = openList();
        EXPECT_EQ(h.hudText(), f.toast);
        EXPECT_EQ(list->tableView()->numberOfSections(), 0);
        // Advancing a second lets the toast go before the next case, so the next hud check cannot
        // read the previous case's message.
        h.advance(1);
    }
}

TEST_F(EliteClasses, TheAboutPageIntroducesTheClassTheTeacherAndTheSchool)
{
    ZVEliteClassAboutViewController* about = openAbout();
    EXPECT_EQ(server().lastRequest(kAboutPath).keys.value("eliteId").toString(), QStringLiteral("3001"));
    EXPECT_EQ(about->navbar()->text(), QStringLiteral("关于课堂"));
    // The about page hides the system bar and draws its own, whose title and back button are
    // reached through navbar().
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(about->classInfoView()->topLabel()->text(), QStringLiteral("班主任: 林晓"));
    EXPECT_EQ(about->classInfoView()->bottomLabel()->text(), QStringLiteral("所属学校: 北城外国语小学"));
    ui::TableView* table = about->tableView();
    // Four sections of one row each; the fourth holds the photo grid, 320 plus 14 points high.
    ASSERT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).height(), 320 + 14);
    h.screenshot(QStringLiteral("learn-elite-about"));

    // Rows scrolled away and back keep their own texts.
    table->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    h.screenshot(QStringLiteral("learn-elite-about-photos"));
    // Scrolling to the photo row and back makes the text rows be laid out again, so the texts read
    // below are those shown after reuse.
    table->setContentOffset(ui::Point(0, 0));
    h.settle();
    // Collects every label text in the one row of the given section.
    const auto texts = [&](int section) {
        QStringList out;
        for (auto* label : table->cellForRowAtIndexPath({0, section})->contentView()->findChildren<ui::Label*>())
            out << label->text();
        return out;
    };
    EXPECT_TRUE(texts(0).contains(QStringLiteral("每周两次直播课,自然拼读与绘本阅读相结合,提升孩子的英语口语。"))) << "the HTML's text, not its tags";
    EXPECT_TRUE(texts(1).contains(QStringLiteral("[班主任]")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("林晓")));
    // The teacher section must not carry the school's heading, which would show if a reused row
    // kept another section's texts.
    EXPECT_FALSE(texts(1).contains(QStringLiteral("[所属学校]")));

    // The bar fades as on the timeline.
    table->setContentOffset(ui::Point(0, 137));
    // After 0.3 seconds the bar has had time to change: a 137-point scroll must give type 0, and a
    // 40-point pull past the top type 1.
    h.advance(0.3);
    EXPECT_EQ(about->navbar()->barType(), 0u);
    table->setContentOffset(ui::Point(0, -40));
    h.advance(0.3);
    EXPECT_EQ(about->navbar()->barType(), 1u);
    // Pulled 40 points, the picture is 64 points wider than the 320-point table, centred at x -32
    // and moved up by the 40 points pulled.
    EXPECT_EQ(about->pictureView()->frame(), ui::Rect(-32, -40, 384, 240));
    // The grown picture fills the pulled band at the list's top, no grey of the list above it.
    {
        const QImage shown = h.shownImage();
        // The scale turns window points into pixels of the shown image, for example 2 when a
        // 320-point window is captured 640 pixels wide.
        const double scale = shown.width() / double(table->QWidget::window()->width());
        const QPoint origin = table->mapTo(table->QWidget::window(), QPoint(0, 0));
        for (int y = 0; y < 40; y += 4) {
            const QColor c = shown.pixelColor(int((origin.x() + 4) * scale), int((origin.y() + y) * scale));
            // Ten samples are taken every 4 points down the 40-point band, 4 points in from the
            // left edge. Each must differ from grey 246,246,246 by more than 24, summed over the
            // three channels.
            EXPECT_GT(std::abs(c.red() - 246) + std::abs(c.green() - 246) + std::abs(c.blue() - 246), 24) << y << ": " << c.name().toStdString();
        }
    }
    table->setContentOffset(ui::Point(0, 0));
    h.settle();

    // The third tile opens the browser at the third picture.
    table->scrollToRowAtIndexPath({0, 3}, ui::TableViewScrollPosition::Top, false);
    h.settle();
    ui::CollectionView* grid = about->collectionView();
    // Eight pictures; the image address of each tile is read from the view tagged 23 in its
    // content view.
    ASSERT_EQ(grid->numberOfItemsInSection(0), 8);
    // Each tile shows a picture of the class of its own.
    QSet<QString> shown;
    for (int i = 0; i < 8; ++i) {
        ui::CollectionViewCell* cell = grid->cellForItemAtIndexPath({i, 0});
        ASSERT_NE(cell, nullptr) << i;
        const QString url = ui::WebImage::imageURL(cell->contentView()->viewWithTag(23));
        EXPECT_TRUE(url.contains(QStringLiteral("/files/"))) << i << " " << qPrintable(url);
        shown.insert(url);
    }
    // Eight distinct addresses for eight tiles; a smaller set would mean two tiles show the same
    // picture.
    EXPECT_EQ(shown.size(), 8);
    EXPECT_EQ(grid->frame(), ui::Rect(0, 0, 320, 320 + 14)) << "the whole row, so that all three rows of tiles show";
    ui::View* tile = grid->cellForItemAtIndexPath({2, 0});
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(h.tap(tile));
    h.advance(0.5);
    // The browser is presented on the navigation controller, not pushed, so it is read from
    // presentedViewController and later dismissed without animation.
    auto* browser = qobject_cast<ui::PhotoBrowser*>(nav->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_GE(browser->count(), 3);
    EXPECT_TRUE(browser->photos()[0].url.endsWith(QStringLiteral("/files/images/elite_class1.png")));
    EXPECT_TRUE(browser->photos()[2].url.endsWith(QStringLiteral("/files/classes/e3001-1.png")));
    nav->dismissViewControllerAnimated(false);
    h.settle();

    // Back pops and gives the system bar back.
    ASSERT_TRUE(h.tap(about->navbar()->backButton()));
    h.advance(0.5);
    EXPECT_NE(nav->topViewController(), about);
    // Once the page is popped, the system bar it hid must show again.
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(EliteClasses, AClassWithoutPicturesOrTextsShowsThreeShortSectionsAndFailuresShowNone)
{
    // The reply has only an id and a school name: no teacher, no texts and no pictures.
    server().queueAnswer(kAboutPath, {{"state", "1"}, {"message", ""}, {"eliteSchoolInfo", QJsonObject{{"eliteId", "9"}, {"schoolName", "某校"}}}});
    ZVEliteClassAboutViewController* about = openAbout(QStringLiteral("9"));
    ui::TableView* table = about->tableView();
    // Without pictures only three rows remain, of 55, 105 and 105 points.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 55);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 105);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 105);
    // An empty teacher name still gets the label's prefix.
    EXPECT_EQ(about->classInfoView()->topLabel()->text(), QStringLiteral("班主任: "));
    auto* avatar = table->cellForRowAtIndexPath({0, 1})->contentView()->findChild<ui::ImageView*>();
    ASSERT_NE(avatar, nullptr);
    // With no teacher photo, the avatar in the teacher row shows the default header image.
    EXPECT_EQ(avatar->image().name(), QStringLiteral("menu_role_header_default"));

    // Each failure opens a new about page with the default id on top of the last one and expects
    // no sections at all.
    for (const FailedAnswer& f : failedAnswers(kAboutPath, QStringLiteral("班级不存在"), QStringLiteral("加载失败"))) {
        SCOPED_TRACE(f.name);
        f.arrange(server());
        about = openAbout();
        EXPECT_EQ(h.hudText(), f.toast);
        EXPECT_EQ(about->tableView()->numberOfSections(), 0);
        // On failure the label reads differently from a loaded empty name, with a full-width colon
        // and no space. So a failed load is told apart from an answer with no teacher.
        EXPECT_EQ(about->classInfoView()->topLabel()->text(), QStringLiteral("班主任："));
        h.advance(1);
    }
}

} // namespace ZVEliteClassListViewControllerTest
