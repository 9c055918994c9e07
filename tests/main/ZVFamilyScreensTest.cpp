// The family and school-information screens with their sample rows, and the spare photo row.
#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "CollectionView.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "PhotoPickerController.h"
#include "PhotoPickerGridController.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TestSupport.h"
#include "TextField.h"
#include "ZVFamilyInfoView.h"
#include "ZVFamilyInfoViewController.h"
#include "ZVFamilyInviteMemberController.h"
#include "ZVFamilyListViewController.h"
#include "ZVFamilyManageViewController.h"
#include "ZVFamilyMemberListController.h"
#include "ZVInfoManagerViewController.h"
#include "ZVMyInfoViewCell.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"
#include "ZVTextViewViewController.h"

namespace familyscreenstest {

TEST(ZVMyInfoViewCellLayout, PhotoBesideNameAndDetail)
{
    zvtest::ScreenHarness h{{375, 667}};
    auto* screen = new ui::ViewController();
    screen->view()->setBackgroundColor(QColor(246, 246, 246));
    auto* cell = new ZVMyInfoViewCell(QStringLiteral("info"));
    cell->setFrame({0, 20, 375, 80});
    cell->photoView()->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    screen->view()->addSubview(cell);
    h.open(screen);
    h.settle();
    // The 80-point row leaves 10 points above and below the 60-point photo. The labels start at x
    // 80, which is the photo's 10-point inset plus its 60-point width plus a 10-point gap. The
    // detail label starts 28 points below the name.
    EXPECT_EQ(cell->photoView()->frame(), ui::Rect(10, 10, 60, 60));
    EXPECT_EQ(cell->nameLabel()->frame().origin, ui::Point(80, 10));
    EXPECT_EQ(cell->detailLabel()->frame().origin, ui::Point(80, 38));
    // The test sets only the photo, so both labels still hold the cell's own default text. hasText
    // then confirms that the name actually appears on the rendered screen.
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("名称"));
    EXPECT_EQ(cell->detailLabel()->text(), QStringLiteral("详情"));
    EXPECT_TRUE(h.hasText(QStringLiteral("名称")));
    h.screenshot(QStringLiteral("main_my_info_cell"));
}

TEST(ZVInfoManagerFields, EachFieldHasItsOwnEditorTitle)
{
    // fieldTitles and editorTitle are static, so no screen is opened. The loop pairs each field
    // index with the editor title at the same position.
    const QStringList fields = ZVInfoManagerViewController::fieldTitles();
    const QStringList editors{QStringLiteral("修改学校名"), QStringLiteral("修改学校简介"), QStringLiteral("修改学校地址"),
                              QStringLiteral("修改学校校训"), QStringLiteral("修改学校校长")};
    ASSERT_EQ(fields.size(), editors.size());
    EXPECT_EQ(fields.first(), QStringLiteral("机构名称"));
    EXPECT_TRUE(fields.contains(QStringLiteral("地区")));
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(ZVInfoManagerViewController::editorTitle(i), editors[i]) << i;
    // An index one past the last field gives an empty title, so editorTitle answers only for the
    // five fields.
    EXPECT_TRUE(ZVInfoManagerViewController::editorTitle(fields.size()).isEmpty());
}

// Each test opens one screen by class name inside a navigation stack on a 375 by 667 harness. The
// ServerTest base supplies server(), whose request log shows whether a screen asked for anything.
class ZVFamilyScreensTest : public zvtest::ServerTest {
protected:
    template <class Screen>
    Screen* openByName(const QString& className)
    {
        // The registry builds the screen from its class name. qobject_cast gives null when nothing
        // or another type comes back; the EXPECT names the class and the caller's ASSERT stops the
        // test.
        auto* vc = qobject_cast<Screen*>(ZVScreenRegistry::create(className));
        EXPECT_NE(vc, nullptr) << className.toStdString();
        // nav is kept so tests can read which screen is on top after taps push or present others.
        h.open(nav = new ZVNavigationController(vc));
        h.settle();
        return vc;
    }
    // The index path is built row first, then section, so the arguments are swapped to match.
    ui::TableViewCell* cell(ui::TableView* table, int section, int row) { return table->cellForRowAtIndexPath({row, section}); }
    void tapAndSettle(const ui::View* view)
    {
        h.tap(view);
        // Half a second lets a push, a pop or a presented sheet finish before the next check.
        h.advance(0.5);
    }

    zvtest::ScreenHarness h{{375, 667}};
    ZVNavigationController* nav = nullptr;
};

TEST_F(ZVFamilyScreensTest, FamilyManagementLeadsToTheMembersAndTheInvitation)
{
    auto* manage = openByName<ZVFamilyManageViewController>(QStringLiteral("ZVFamilyManageViewController"));
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->title(), QStringLiteral("家庭管理"));
    // Below the bar, the list fills the view as it is in the stack.
    EXPECT_DOUBLE_EQ(manage->view()->height(), 667 - 64);
    // The table's frame equals the view's bounds, so it adds no inset of its own.
    EXPECT_EQ(manage->tableView()->frame(), manage->view()->bounds());
    // The row count matches sampleFamilies, so the rows come from that built-in list and not from
    // the server.
    ASSERT_EQ(manage->tableView()->numberOfRowsInSection(0), ZVFamilyManageViewController::sampleFamilies().size());
    EXPECT_EQ(cell(manage->tableView(), 0, 0)->textLabel()->text(), QStringLiteral("封面更改"));
    // The cover row's accessory view is sized 40 by 40 points.
    EXPECT_EQ(cell(manage->tableView(), 0, 0)->accessoryView()->frame().size, ui::Size(40, 40));
    EXPECT_EQ(cell(manage->tableView(), 0, 1)->textLabel()->text(), QStringLiteral("成员管理"));
    h.screenshot(QStringLiteral("main_family_manage"));

    // Tapping the cover row leaves the manage screen on top. Only the member row pushes a new
    // screen.
    tapAndSettle(cell(manage->tableView(), 0, 0));
    EXPECT_EQ(nav->topViewController(), manage);
    tapAndSettle(cell(manage->tableView(), 0, 1));
    auto* members = qobject_cast<ZVFamilyMemberListController*>(nav->topViewController());
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->title(), QStringLiteral("成员管理"));
    ui::TableViewCell* first = cell(members->tableView(), 0, 0);
    // Member rows are 60 points high. The detail line is the fixed "称谓", and the title is the
    // first sample member.
    EXPECT_DOUBLE_EQ(first->frame().height(), 60);
    EXPECT_EQ(first->detailTextLabel()->text(), QStringLiteral("称谓"));
    EXPECT_EQ(first->textLabel()->text(), ZVFamilyMemberListController::sampleMembers().first());
    h.screenshot(QStringLiteral("main_family_members"));

    // "更多" offers the choices, which change nothing yet.
    tapAndSettle(first->accessoryView());
    // The accessory opens an action sheet, which the harness reports as the visible alert.
    ui::AlertController* sheet = h.visibleAlert();
    ASSERT_NE(sheet, nullptr);
    QStringList choices;
    for (const auto& action : sheet->actions())
        choices << action.title;
    EXPECT_EQ(choices, QStringList({QStringLiteral("设为管理员"), QStringLiteral("从家庭中删除"), QStringLiteral("取消")}));
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("设为管理员")));
    h.advance(0.5);
    // After the action and the half-second advance, the sheet is gone and nothing was pushed.
    EXPECT_EQ(h.visibleAlert(), nullptr);
    EXPECT_EQ(nav->topViewController(), members);

    // The member list's right bar item pushes the invite screen.
    ASSERT_TRUE(h.tapBarItem(members->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    auto* invite = qobject_cast<ZVFamilyInviteMemberController*>(nav->topViewController());
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->title(), QStringLiteral("邀请成员"));
    // Both invite fields share the same 0.5-point border and 2-point corner.
    for (ui::TextField* field : {invite->accountField(), invite->titleField()}) {
        EXPECT_DOUBLE_EQ(field->borderWidth(), 0.5);
        EXPECT_DOUBLE_EQ(field->cornerRadius(), 2);
    }
    EXPECT_EQ(invite->titleField()->placeholder(), QStringLiteral("称谓"));
    h.typeText(invite->accountField(), QStringLiteral("13800000000"));
    h.typeText(invite->titleField(), QStringLiteral("舅舅"));
    // Submitting neither pops the screen nor clears the form; the typed account stays in its
    // field.
    tapAndSettle(invite->submitButton());
    EXPECT_EQ(nav->topViewController(), invite);
    EXPECT_EQ(invite->accountField()->text(), QStringLiteral("13800000000"));
    h.screenshot(QStringLiteral("main_family_invite"));
    // The sample screens send nothing.
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(ZVFamilyScreensTest, TheFamilyListOpensAFamilyWithItsMemberTiles)
{
    ASSERT_TRUE(signIn(QStringLiteral("parent")));
    // The count is taken after sign-in, so the last check measures only what the family screens
    // send.
    const auto before = server().requests().size();
    auto* list = openByName<ZVFamilyListViewController>(QStringLiteral("ZVFamilyListViewController"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), QStringLiteral("家庭信息"));
    const auto families = ZVFamilyListViewController::sampleFamilies();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), families.size());
    ui::TableViewCell* first = cell(list->tableView(), 0, 0);
    EXPECT_DOUBLE_EQ(first->frame().height(), 60);
    // Each sample family pairs a name with a member count. The detail line formats the count, so a
    // count of 3 shows "3位成员".
    EXPECT_EQ(first->textLabel()->text(), families.first().first);
    EXPECT_EQ(first->detailTextLabel()->text(), QStringLiteral("%1位成员").arg(families.first().second));
    h.screenshot(QStringLiteral("main_family_list"));

    tapAndSettle(first);
    auto* info = qobject_cast<ZVFamilyInfoViewController*>(nav->topViewController());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title(), QStringLiteral("家庭信息"));
    // The family info table has two sections.
    EXPECT_EQ(info->tableView()->numberOfSections(), 2);
    const QList<ZVFamilyInfoView*> tiles = info->memberTiles();
    ASSERT_EQ(tiles.size(), ZVFamilyInfoViewController::sampleMembers().size());
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->titleLabel()->text(), ZVFamilyInfoViewController::sampleMembers()[i]);
        EXPECT_EQ(tiles[i]->detailLabel()->text(), QStringLiteral("称谓"));
    }
    // Four tiles to a line, the fifth starts the next.
    EXPECT_DOUBLE_EQ(tiles[1]->frame().x() - tiles[0]->frame().x(), info->tableView()->width() / 4);
    // Tile 4 is the fifth tile, so with four tiles to a line it opens the second line. On a
    // 375-point table the step checked above would be 93.75 points.
    EXPECT_DOUBLE_EQ(tiles[4]->frame().x(), tiles[0]->frame().x());
    EXPECT_GT(tiles[4]->frame().y(), tiles[0]->frame().y());
    // The right bar item on the info screen pushes nothing; the info screen stays on top.
    ASSERT_TRUE(h.tapBarItem(info->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), info);
    h.screenshot(QStringLiteral("main_family_info"));
    // Equal counts mean neither the list nor the family screen sent a request.
    EXPECT_EQ(server().requests().size(), before);
}

TEST_F(ZVFamilyScreensTest, TheSchoolBadgeComesFromThePhotoLibraryAndFieldsFromTheEditor)
{
    // The library holds a single 64 by 48 picture, so the picker grid has exactly one item, at
    // index 0.
    zvtest::usePhotoLibraryWithOnePicture(64, 48, 0x28aa5a);
    auto* manager = openByName<ZVInfoManagerViewController>(QStringLiteral("ZVInfoManagerViewController"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->title(), QStringLiteral("信息管理"));
    ui::TableViewCell* badgeRow = cell(manager->tableView(), 0, 0);
    EXPECT_EQ(badgeRow->textLabel()->text(), QStringLiteral("校徽"));
    EXPECT_EQ(badgeRow->accessoryView()->frame().size, ui::Size(48, 48));
    // Section 1 holds the text fields in fieldTitles order. Row 0 already shows a non-empty value,
    // so the later edit really replaces text.
    EXPECT_EQ(cell(manager->tableView(), 1, 0)->detailTextLabel()->text(), manager->valueAt(0));
    EXPECT_FALSE(manager->valueAt(0).isEmpty());

    tapAndSettle(badgeRow);
    // The badge row presents the picker instead of pushing it, so the picker is read from
    // presentedViewController and not from the stack's top.
    auto* picker = qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // With a limit of one, a single tap selects the only picture and Done hands it back.
    EXPECT_EQ(picker->maxCount(), 1);
    ASSERT_TRUE(h.tap(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))));
    h.advance(0.2);
    ASSERT_TRUE(h.tap(picker->gridController()->doneButton()));
    // One second covers the picker's dismissal and the hand-back of the picked image.
    h.advance(1);
    ASSERT_FALSE(manager->badge().isNull());
    // The row's accessory is read as an image view, and its picture must equal the badge the
    // manager keeps.
    const QImage shown = static_cast<ui::ImageView*>(cell(manager->tableView(), 0, 0)->accessoryView())->image().qimage();
    EXPECT_EQ(shown, manager->badge());

    // Each field is edited under its own title; the saved text is what the row shows.
    const QList<QPair<int, QString>> cases{{0, QStringLiteral("Zarvo第二小学")}, {3, QStringLiteral("自强不息")}};
    // Row 0 and row 3 cover the first field and a middle one. Their editors are titled "修改学校名" and
    // "修改学校校训".
    for (const auto& [row, text] : cases) {
        tapAndSettle(cell(manager->tableView(), 1, row));
        auto* editor = qobject_cast<ZVTextViewViewController*>(nav->topViewController());
        ASSERT_NE(editor, nullptr) << row;
        EXPECT_EQ(editor->title(), ZVInfoManagerViewController::editorTitle(row));
        // The editor opens holding the row's current value.
        EXPECT_EQ(editor->textView()->text(), manager->valueAt(row));
        // The text view is emptied first so the saved value is exactly the typed text.
        editor->textView()->setText(QString());
        h.typeText(editor->textView(), text);
        // The editor's right bar item saves the text and pops back to the manager.
        ASSERT_TRUE(h.tapBarItem(editor->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        EXPECT_EQ(nav->topViewController(), manager);
        EXPECT_EQ(manager->valueAt(row), text);
        EXPECT_EQ(cell(manager->tableView(), 1, row)->detailTextLabel()->text(), text);
    }
    h.screenshot(QStringLiteral("main_info_manager"));
    // The badge pick and both edits stay local; nothing reaches the server.
    EXPECT_TRUE(server().requests().empty());
}

} // namespace familyscreenstest
