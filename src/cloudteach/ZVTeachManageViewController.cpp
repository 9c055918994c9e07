/*
 * Shows the teacher's 授课管理 page: a two-row table of subjects taught and classes taught, filled
 * from one request to the my-info service. Loading goes through m_load, which numbers each
 * request, shows a busy message only while nothing has shown yet, and lays a failure page whose
 * retry calls getData again. The first appearance skips a reload because viewDidLoad has already
 * started one. Each later appearance reloads, so changes made on the class screen pushed from row
 * 1 show on return.
 */
#include "ZVTeachManageViewController.h"

#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVMyInfoClassSubjectResult.h"
#include "ZVMyInfoHTTPTool.h"
#include "ZVSetClassViewController.h"

#include <QPointer>

// The load helper's retry action runs getData again.
ZVTeachManageViewController::ZVTeachManageViewController() : m_load([this] { getData(); }) { }

ZVTeachManageViewController::~ZVTeachManageViewController()
{
    // The table holds plain pointers to this controller as data source and delegate; clearing them
    // keeps a table that is still alive from calling into a destroyed controller.
    if (m_tabelView) {
        m_tabelView->setDataSource(nullptr);
        m_tabelView->setDelegate(nullptr);
    }
}

ui::TableView* ZVTeachManageViewController::tabelView()
{
    // Created on first use and added to the view once, so every caller gets the same table.
    if (!m_tabelView) {
        // Under the title bar down to the screen's bottom, as the other set-up lists: the page a
        // failed load lays in it reaches no further than the user can tap.
        m_tabelView = new ui::TableView(ui::Rect(0, 0, view()->width(), ui::Screen::mainScreen().size().height - 64),
                                        ui::TableViewStyle::Plain);
        m_tabelView->setDataSource(this);
        m_tabelView->setDelegate(this);
        // Each new cell gets one right-aligned label tagged kValueTag, which cellForRowAtIndexPath
        // finds by that tag and fills for its row.
        m_tabelView->registerCell(QStringLiteral("cell"), [](const QString& id) -> ui::TableViewCell* {
            auto* cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, id);
            auto* value = new ui::Label();
            value->setTag(kValueTag);
            value->setTextAlignment(ui::TextAlignment::Right);
            value->setFont(ui::Font::systemFont(15));
            cell->contentView()->addSubview(value);
            return cell;
        });
        view()->addSubview(m_tabelView);
    }
    return m_tabelView;
}

void ZVTeachManageViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    setTitle(QStringLiteral("授课管理"));
    const QColor grey = QColor::fromRgbF(246 / 255.0, 246 / 255.0, 246 / 255.0);
    view()->setBackgroundColor(grey);
    tabelView()->setBackgroundColor(grey);
    tabelView()->setTableFooterView(new ui::View());
    m_first = true;
    getData();
}

void ZVTeachManageViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (m_first) {
        m_first = false;
        return;
    }
    getData();
}

void ZVTeachManageViewController::getData()
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary(ZVCommonMethod::getParamDictionary());
    // The busy message only while nothing shows: an appearance's reload keeps the rows in view.
    const quint64 seq = m_load.start(m_load.hasShown() ? nullptr : view());
    // The QPointer becomes null if the controller goes before the answer arrives. failed is only
    // called after that check, so its self-> is reached only with a live controller.
    QPointer<ZVTeachManageViewController> self(this);
    const auto failed = [self](const QString& reason) {
        ZVHUD::showError(reason);
        self->m_load.failed(reason, self->tabelView(), 0);
    };
    ZVMyInfoHTTPTool::getMySubjectClassesAndWithParam(
        param,
        [self, seq, failed](std::shared_ptr<ZVMyInfoClassSubjectResult> result) {
            // A sequence number that m_load no longer answers to belongs to an earlier request,
            // and its result is dropped.
            if (!self || !self->m_load.answered(seq))
                return;
            // Any state other than "1" counts as failure; a missing or empty message falls back to
            // 加载失败.
            if (!result || result->state != u"1") {
                const QString message = result ? result->message : QString();
                failed(message.isEmpty() ? QStringLiteral("加载失败") : message);
                return;
            }
            self->m_load.shown();
            self->m_classes = result->classes;
            self->m_courses = result->subjects;
            self->tabelView()->reloadData();
        },
        [self, seq, failed](const ZVError&) {
            if (self && self->m_load.answered(seq))
                failed(QStringLiteral("网络故障"));
        });
}

QString ZVTeachManageViewController::valueTextForRow(int row) const
{
    QStringList names;
    // Row 0 lists subject names and any other row lists class names, a null entry adding an empty
    // name. Subjects 语文 and 数学 give "语文 数学", and an empty list gives 未绑定.
    if (row == 0) {
        for (const auto& s : m_courses)
            names.append(s ? s->subjectName : QString());
    } else {
        for (const auto& c : m_classes)
            names.append(c ? c->className : QString());
    }
    const QString joined = names.join(QLatin1Char(' '));
    return joined.isEmpty() ? QStringLiteral("未绑定") : joined;
}

ui::TableViewCell* ZVTeachManageViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"), indexPath);
    // Only the class row opens a screen; an arrow or a highlight on the subject row would
    // promise one that never comes.
    const bool opens = indexPath.row == 1;
    cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(opens ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("所授科目") : QStringLiteral("任课班级"));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    auto* value = static_cast<ui::Label*>(cell->contentView()->viewWithTag(kValueTag));
    // Clear of the disclosure arrow's 33 points, which the content view does not reach into;
    // the subject row's value ends at the same place.
    value->setFrame({100, 10, tableView->width() - 136, 24});
    value->setText(valueTextForRow(indexPath.row));
    value->setTextColor(ZVColorFromHexString(indexPath.row == 0 ? QStringLiteral("#999999") : QStringLiteral("#333333")));
    return cell;
}

void ZVTeachManageViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Rows other than the class row only lose their highlight. The class screen is pushed only
    // when there is a navigation controller.
    if (indexPath.row != 1)
        return;
    auto* setClass = new ZVSetClassViewController();
    setClass->setIsInitClass(false);
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(setClass, true);
}
