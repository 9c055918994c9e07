/*
 * Runs a colleague name search whose field sits on the navigation bar while the screen shows.
 * viewDidLoad builds the field and the right-hand button, and drawTableView builds the list. The
 * keyboard's search key calls postSearchUsers, whose results replace m_userArr, each user marked
 * ticked if m_selectArr holds its relativeId. Row taps flip a user's select flag and keep
 * m_selectArr in step, which also sets the button's title. sureClick hands m_selectArr to the
 * delegate and pops. m_selectArr outlives each search, so ticks carry over to later results.
 */
#include "ZVSearchViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "Screen.h"
#include "WebImage.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVNoticationHTTPTool.h"
#include "ZVSearchResultTableViewCell.h"
#include "ZVSearchUserModel.h"


ZVSearchViewController::ZVSearchViewController() = default;

void ZVSearchViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));
    const double width = ui::Screen::mainScreen().size().width;

    m_searchView = new ui::View(ui::Rect(0, 0, width, 44));
    m_searchView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    // The field runs from x 8 to 58 short of the right edge, leaving the 50-point button strip
    // beside it; on a 375-wide screen it is 317 wide.
    m_searchBar = new ui::TextField(ui::Rect(8, 7, width - 50 - 8, 30));
    m_searchBar->setBackgroundColor(QColor(255, 255, 255));
    m_searchBar->setCornerRadius(5);
    m_searchBar->setFont(ui::Font::systemFont(14));
    m_searchBar->setPlaceholder(QStringLiteral("输入同事姓名"));
    m_searchBar->setReturnKeyType(ui::ReturnKeyType::Search);
    // As delegate, this controller receives textFieldShouldReturn, which is where a search starts.
    m_searchBar->setDelegate(this);
    m_searchView->addSubview(m_searchBar);
    m_rightButton = new ui::Button(ui::Rect(width - 50, 0, 50, 44));
    m_rightButton->setTitle(QStringLiteral("取消"));
    m_rightButton->setTitleColor(QColor(255, 255, 255));
    m_rightButton->titleLabel()->setFont(ui::Font::systemFont(15));
    // The button always goes to sureClick: with nothing ticked it only pops, matching the "取消"
    // title.
    m_rightButton->addTarget([this] { sureClick(); }, ui::ControlEvent::TouchUpInside, this);
    m_searchView->addSubview(m_rightButton);

    // m_searchView is not added to this view; viewWillAppear places it on the navigation bar.
    drawTableView();
}

void ZVSearchViewController::drawTableView()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    m_tableView = new ui::TableView(ui::Rect(0, 0, screen.width, screen.height - 64));
    m_tableView->setRowHeight(49);
    m_tableView->setTableFooterView(new ui::View());
    // cellForRowAtIndexPath dequeues with this same identifier, which is what makes its
    // static_cast to the result cell hold.
    m_tableView->registerCell(QLatin1String(ZVSearchResultTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVSearchResultTableViewCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

void ZVSearchViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Over the whole title bar, back button included: the right-hand button is the way out.
    if (ui::NavigationController* nav = navigationController()) {
        ui::View* bar = nav->navigationBar();
        // This pins the view to the bar's bottom 44 points; for example, a bar 64 tall gives y 20.
        m_searchView->setFrame({0, bar->height() - 44, bar->width(), 44});
        bar->addSubview(m_searchView.get());
    }
}

void ZVSearchViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Taken off the shared bar so that it does not stay over the next screen; the Strong member
    // keeps it alive for the next appearance.
    m_searchView->removeFromSuperview();
}

bool ZVSearchViewController::touchesBegan(ui::Point)
{
    m_searchBar->resignFirstResponder();
    return true;
}

bool ZVSearchViewController::textFieldShouldReturn(ui::TextField* field)
{
    // The field's whole text is sent, even when empty, and searchtype is always "1" from here.
    postSearchUsers(field->text(), QStringLiteral("1"));
    field->resignFirstResponder();
    return true;
}

void ZVSearchViewController::postSearchUsers(const QString& name, const QString& searchtype)
{
    // Without a current user, userid goes as an empty string.
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userid"), user ? user->userId : QString()},
                         {QStringLiteral("username"), name},
                         {QStringLiteral("searchtype"), searchtype},
                         {QStringLiteral("token"), ZVCommonVariable::sharedZVCommonVariable().token()}});
    // A new search's results replace the last one's: none shows until they come, and a search
    // that failed says so, with another try of the same search, rather than look like no result.
    m_userArr.clear();
    m_tableView->reloadData();
    m_load.forgetShown();
    m_load.setUp(m_tableView, m_tableView, 0);
    m_load.request(this, &ZVNoticationHTTPTool::searchUserWithParam, param, {[this](std::shared_ptr<ZVSearchUserModel> result) {
                       // Ticks are restored by relativeId, so a user ticked in an earlier search
                       // shows ticked again here.
                       m_userArr = result->users;
                       for (const auto& u : std::as_const(m_userArr))
                           u->select = m_selectArr.contains(u->relativeId);
                       m_tableView->reloadData();
                   }});
}

void ZVSearchViewController::sureClick()
{
    // The delegate hears only when something is ticked and a delegate is set; the pop happens
    // either way.
    if (!m_selectArr.isEmpty() && m_delegate)
        m_delegate->changeRelative(m_selectArr);
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int ZVSearchViewController::numberOfRowsInSection(ui::TableView*, int) { return int(m_userArr.size()); }

ui::TableViewCell* ZVSearchViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVSearchResultTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVSearchResultTableViewCell::kReuseIdentifier)));
    // QList::value gives a null pointer for a row past the list, and the dequeued cell is then
    // returned unfilled.
    if (const auto u = m_userArr.value(indexPath.row)) {
        cell->sureButton()->setSelected(u->select);
        // The default header image shows until the URL loads, or stays if it never does.
        ui::WebImage::setImageWithURL(cell->avatarImageView(), u->userHead,
                                      ui::Image::named(QStringLiteral("menu_role_header_default")));
        cell->nameLabel()->setText(u->userName);
        cell->positionLabel()->setText(u->positionName);
    }
    return cell;
}

void ZVSearchViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    m_searchBar->resignFirstResponder();
    const auto u = m_userArr.value(indexPath.row);
    if (!u)
        return;
    // Unticking removes every copy of the id. Ticking adds the id only when it is non-empty and
    // not already present, so a user with an empty relativeId shows ticked but is never handed on.
    u->select = !u->select;
    if (!u->select)
        m_selectArr.removeAll(u->relativeId);
    else if (!u->relativeId.isEmpty() && !m_selectArr.contains(u->relativeId))
        m_selectArr.append(u->relativeId);
    // "完成" while anything is ticked, back to "取消" once nothing is.
    m_rightButton->setTitle(m_selectArr.isEmpty() ? QStringLiteral("取消") : QStringLiteral("完成"));
    // The whole table reloads so the tick button redraws from u->select.
    tableView->reloadData();
}
