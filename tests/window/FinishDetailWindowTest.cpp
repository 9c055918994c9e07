// 完成详情 in a real window, where the trouble of a slow or failing school shows: one busy veil
// however often the class is switched before the school answers, a page to try again after a
// failed load, and the unfolded names broken between names only; after each step the screen
// shows what a fresh paint of the window draws.
#include "RealWindow.h"

#include "Button.h"
#include "ColumnTab.h"
#include "HUDView.h"
#include "Label.h"
#include "TableView.h"
#include "UnreliableNetwork.h"
#include "ZVClassModel.h"
#include "ZVConfig.h"
#include "ZVDefaultPageView.h"
#include "ZVNavigationController.h"
#include "ZVNotSubmitView.h"
#include "ZVPreviewWorkContext.h"
#include "ZVWorkFinshDetailViewController.h"

#include <QJsonArray>
#include <QNetworkReply>

namespace finishdetailwindow {

using windowtest::OwnWindow;

const QString kStatus = QStringLiteral("workManager/getWorkFinishStatus");

struct Size {
    const char* name;
    ui::Size size;
};
const Size kSizes[] = {{"375 wide", {375, 667}}, {"320 wide", {320, 568}}};

class FinishDetailWindow : public OwnWindow {
protected:
    // The demo's homework of both classes, as its teacher opens it from 作业管理.
    void openDetail(ui::Size size)
    {
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        vc = new ZVWorkFinshDetailViewController();
        QList<std::shared_ptr<ZVClassModel>> classes;
        for (const auto& [id, name] : {std::pair{"301", "三年级一班"}, std::pair{"302", "三年级二班"}}) {
            auto c = std::make_shared<ZVClassModel>();
            c->classId = QString::fromUtf8(id);
            c->className = QString::fromUtf8(name);
            classes.append(c);
        }
        vc->setClasses(classes);
        vc->setParam({{"workId", "9001"}, {"workType", "4"}, {"classId", "301"}, {"className", "三年级一班"}, {"userId", "10001"}});
        nav = new ZVNavigationController(new ui::ViewController());
        ASSERT_NO_FATAL_FAILURE(openOwnWindow(size, nav));
        nav->pushViewController(vc, false);
        settle();
    }
    void closeDetail()
    {
        useWindow(nullptr);
        h.reset();
        vc = nullptr;
        nav = nullptr;
        server().clearRequests();
    }
    int completionRequestsWaiting() const
    {
        int n = 0;
        for (const QNetworkReply* reply : qApp->findChildren<QNetworkReply*>())
            n += !reply->isFinished() && reply->url().path() == u'/' + kStatus;
        return n;
    }
    // The busy messages laid on the screen's view.
    int veils() const
    {
        int n = 0;
        for (ui::View* v : vc->view()->subviews())
            n += qobject_cast<ui::HUDView*>(v) != nullptr;
        return n;
    }
    // The grey the X server shows at a spot of the list far from the message's box and the
    // class drop-down.
    int greyOfTheList()
    {
        const ui::Rect list = vc->view()->frameInWindow();
        const QImage now = shown();
        const double dpr = now.devicePixelRatio();
        return qGray(now.pixel(QPointF((list.x() + 8) * dpr, (list.maxY() - 30) * dpr).toPoint()));
    }
    void chooseClass(const QString& name)
    {
        tap(vc->navConButton());
        frames(0.3);
        ui::View* row = nullptr;
        for (ui::Label* label : vc->selectController()->view()->findChildren<ui::Label*>())
            if (label->text() == name && label->isVisibleOnScreen())
                row = label;
        ASSERT_NE(row, nullptr) << "no row " << name.toStdString() << " in the drop-down";
        tap(row);
        frames(0.3);
    }
    // expectFresh while answers are held on their way, which it would wait for.
    void expectFreshWhileWaiting(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        const QImage before = shown();
        repaintEverything();
        const QImage after = shown();
        ASSERT_EQ(before.size(), after.size());
        qint64 differing = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
                differing += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        if (differing > 0) {
            const QString stem = zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window/FinishDetailWindow-")
                + QString(step).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            QDir().mkpath(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window"));
            before.save(stem + QStringLiteral("-shown.png"));
            after.save(stem + QStringLiteral("-fresh.png"));
        }
        EXPECT_EQ(differing, 0) << "pixels on screen differ from a fresh paint";
    }

    ZVWorkFinshDetailViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};

// The class switched twice before the school answers the first switch: the list lies under one
// veil as dark as one, until the answer for the class in the title; then no veil at all.
TEST_F(FinishDetailWindow, ClassesSwitchedTwiceOnASlowSchoolLieUnderOneVeil)
{
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(openDetail(s.size));
        ASSERT_TRUE(waitUntil([&] { return completionRequestsWaiting() == 0 && !vc->tableView()->isHidden(); }));
        frames(ui::HUDView::animationDuration + 0.1);
        expectFresh(QStringLiteral("loaded"));
        const int clear = greyOfTheList();

        // Each switch's request on a network of its own that holds its answer.
        zvtest::HeldRoute toSecond = zvtest::heldRoute(server(), kStatus);
        zvtest::HeldRoute backToFirst = zvtest::heldRoute(server(), kStatus);
        ZVConfig::setOpenApiURL(toSecond.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级二班")));
        ASSERT_TRUE(waitUntil([&] { return toSecond.network->answersHeld() == 1; }));
        frames(ui::HUDView::animationDuration + 0.1);
        const int oneVeil = greyOfTheList();
        EXPECT_LT(oneVeil, clear - 60);
        expectFreshWhileWaiting(QStringLiteral("one switch waiting"));
        ZVConfig::setOpenApiURL(backToFirst.url);
        ASSERT_NO_FATAL_FAILURE(chooseClass(QStringLiteral("三年级一班")));
        ASSERT_TRUE(waitUntil([&] { return backToFirst.network->answersHeld() == 1; }));
        frames(ui::HUDView::animationDuration + 0.1);
        EXPECT_EQ(veils(), 1);
        EXPECT_NEAR(greyOfTheList(), oneVeil, 2) << "a second veil over the first";
        expectFreshWhileWaiting(QStringLiteral("two switches waiting"));

        toSecond.network->releaseAnswers();
        ASSERT_TRUE(waitUntil([&] { return completionRequestsWaiting() == 1; }));
        frames(ui::HUDView::animationDuration + 0.1);
        EXPECT_EQ(veils(), 1) << "the veil went with the other class's answer";
        EXPECT_NEAR(greyOfTheList(), oneVeil, 2);
        backToFirst.network->releaseAnswers();
        ASSERT_TRUE(waitUntil([&] { return completionRequestsWaiting() == 0; }));
        frames(ui::HUDView::animationDuration + 0.1);
        EXPECT_EQ(veils(), 0);
        EXPECT_GT(greyOfTheList(), oneVeil + 60);
        EXPECT_EQ(vc->navConButton()->currentTitle(), QStringLiteral("三年级一班"));
        EXPECT_EQ(server().lastRequest(kStatus).keys.value("classId").toString(), QStringLiteral("301"));
        backToFirst.network.reset();
        toSecond.network.reset();
        expectFresh(QStringLiteral("answered"));
        closeDetail();
    }
}

// The school does not answer the first load: the page says so and offers another try, which
// reaches the school and shows what it answers.
TEST_F(FinishDetailWindow, AFailedLoadIsTriedAgainFromItsPage)
{
    server().queueFault(kStatus, dev::Fault::Http500);
    ASSERT_NO_FATAL_FAILURE(openDetail({375, 667}));
    ASSERT_TRUE(waitUntil([&] { return server().requestCount(kStatus) == 1 && completionRequestsWaiting() == 0; }));
    ASSERT_NO_FATAL_FAILURE(expectFailedPage(vc, QStringLiteral("网络异常")));

    tap(vc->failedPage());
    ASSERT_TRUE(waitUntil([&] { return server().requestCount(kStatus) == 2 && completionRequestsWaiting() == 0; }));
    frames(ui::HUDView::animationDuration + 0.1);
    EXPECT_FALSE(vc->failedPage()->isVisibleOnScreen());
    EXPECT_FALSE(vc->tableView()->isHidden());
    // The demo school's answers for 三年级一班.
    EXPECT_TRUE(vc->previewWork()->finishLabel()->isVisibleOnScreen());
    EXPECT_TRUE(vc->previewWork()->finishLabel()->text().startsWith(QStringLiteral("已完成(")));
    EXPECT_EQ(vc->finishWork()->state.toInt(), 1);
    EXPECT_EQ(veils(), 0);
    expectFresh(QStringLiteral("tried again"));
}

// Unfolded, every line of names ends after a name's "、" (the last with 等未交作业), as the X
// server shows it; folding back shows the folded line again.
TEST_F(FinishDetailWindow, UnfoldedNamesBreakBetweenNames)
{
    const QStringList names{QStringLiteral("郑佳怡"), QStringLiteral("冯宇航"), QStringLiteral("王一"),   QStringLiteral("欧阳修文"),
                            QStringLiteral("何雨欣"), QStringLiteral("李二"),   QStringLiteral("司马相如"), QStringLiteral("许博文"),
                            QStringLiteral("张三"),   QStringLiteral("上官婉儿"), QStringLiteral("韩诗涵"), QStringLiteral("赵四")};
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        QJsonArray missing;
        for (qsizetype i = 0; i < names.size(); ++i)
            missing.append(QJsonObject{{"userId", QString::number(20400 + i)}, {"userName", names[i]}});
        server().queueAnswer(kStatus, {{"state", "1"}, {"commitUsers", QJsonArray()}, {"unCommitUsers", missing}});
        ASSERT_NO_FATAL_FAILURE(openDetail(s.size));
        ASSERT_TRUE(waitUntil([&] { return completionRequestsWaiting() == 0 && vc->submitView() != nullptr; }));
        frames(ui::HUDView::animationDuration + 0.1);
        expectFresh(QStringLiteral("folded"));
        const QString folded = vc->submitView()->detailLabel()->text();

        tap(vc->submitView()->moreButton());
        frames(0.3);
        ASSERT_TRUE(vc->submitView()->moreButton()->isSelected());
        ui::Label* label = vc->submitView()->detailLabel();
        QStringList lines = label->shownText().split(u'\n');
        for (QString& line : lines)
            line.remove(QChar::LineSeparator);
        EXPECT_GE(lines.size(), 2);
        EXPECT_EQ(lines.join(QString()), names.join(QStringLiteral("、")) + QStringLiteral("等未交作业"));
        qsizetype next = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            const bool last = i + 1 == lines.size();
            const QString ending = last ? QStringLiteral("等未交作业") : QStringLiteral("、");
            ASSERT_TRUE(lines[i].endsWith(ending));
            for (const QString& name : lines[i].chopped(ending.size()).split(QStringLiteral("、"))) {
                ASSERT_LT(next, names.size());
                EXPECT_EQ(name, names[next++]);
            }
        }
        expectFresh(QStringLiteral("unfolded"));

        tap(vc->submitView()->moreButton());
        frames(0.3);
        EXPECT_EQ(vc->submitView()->detailLabel()->text(), folded);
        expectFresh(QStringLiteral("folded again"));
        closeDetail();
    }
}

} // namespace finishdetailwindow
