/*
 * Shows the words of one word type, one per table section. The words stored on the phone show
 * first, then the server's list replaces them when its answer comes through m_load. Row taps build
 * the word practice screen by class name and hand it the same word objects and a 1-based start
 * position. Each reappearance reloads the table so changed scores show.
 */
#include "ZVEnglishWordListViewController.h"

#include "Dispatch.h"
#include "NavigationController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishLearnWordResult.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVEnglishWordDisplayInput.h"
#include "ZVEnglishWordTableViewCell.h"
#include "ZVLearnTable.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVWorkFormat.h"

#include <QPointer>

ZVEnglishWordListViewController::ZVEnglishWordListViewController() = default;
ZVEnglishWordListViewController::~ZVEnglishWordListViewController() = default;

void ZVEnglishWordListViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // With no word type set, the title is empty and the stored query below uses an empty code.
    setTitle(m_learnType ? m_learnType->ekName : QString());
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QLatin1String(ZVEnglishWordTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVEnglishWordTableViewCell(); });
    // m_load is built with loadRequestData as its callback, so it can send the server request
    // again without this screen.
    m_load.setUp(view(), m_tableView, 0);
    loadData();
}

void ZVEnglishWordListViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // After the current event, so that the scores the practice screen raised show on return.
    QPointer<ZVEnglishWordListViewController> self(this);
    platform::dispatch::main([self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    });
}

void ZVEnglishWordListViewController::loadData()
{
    // Reading the stored words first lets the table fill before any network answer.
    m_dataSource = ZVEnglishWordDBTool::queryWithSuperId(m_learnType ? m_learnType->ekCode : QString());
    // The stored words are the list until the school's come; only without them is the school's
    // answer a first load.
    if (!m_dataSource.isEmpty())
        m_load.shown();
    m_tableView->reloadData();
    // The request always goes out, even when stored words were found.
    loadRequestData();
}

void ZVEnglishWordListViewController::loadRequestData()
{
    const ZVBaseHTTPParam param = ZVBaseHTTPParam::paramWithDict({{QStringLiteral("ekCode"), m_learnType ? m_learnType->ekCode : QString()}});
    m_load.request<ZVEnglishLearnWordResult>(this, &ZVCloudLearnHTTPTool::englishWordWithParam, param,
                                             {[this](const std::shared_ptr<ZVEnglishLearnWordResult>& result) {
                                                 // The server's words replace the stored list whole,
                                                 // not merged with it.
                                                 m_dataSource = result->words;
                                                 m_tableView->reloadData();
                                             }});
}

std::shared_ptr<ZVEnglishLearnWord> ZVEnglishWordListViewController::wordWithIndexPath(const ui::IndexPath& indexPath) const
{
    // QList::value gives a null pointer for a section outside the list, so callers must handle a
    // missing word.
    return m_dataSource.value(indexPath.section);
}

qint64 ZVEnglishWordListViewController::practiceIndexForSection(int section) const
{
    const auto word = m_dataSource.value(section);
    // Example: three words with eOrder "1", "2", "3"; tapping section 1 gives order 2, at(1) is
    // that word, so 2 is returned. With orders "5", "6", "7", section 0 gives 5, which is past
    // size 3, so it falls to 1.
    const qint64 order = word ? ZVWorkFormat::integerValue(word->eOrder) : 0;
    // A list whose orders have gaps, repeats or another sequence would open the practice on
    // another word, or past either end: the tapped row's place names the tapped word.
    if (order >= 1 && order <= m_dataSource.size() && m_dataSource.at(order - 1) == word)
        return order;
    // Sections are 0-based, while the practice screen counts from 1.
    return section + 1;
}

ui::TableViewCell* ZVEnglishWordListViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // The cast relies on the identifier registered in viewDidLoad, which always makes this cell
    // type.
    auto* cell = static_cast<ZVEnglishWordTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVEnglishWordTableViewCell::kReuseIdentifier)));
    cell->setLearnWord(wordWithIndexPath(indexPath));
    return cell;
}

double ZVEnglishWordListViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVEnglishWordTableViewCell::kHeight;
}

void ZVEnglishWordListViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::NavigationController* nav = navigationController();
    // A null word means the section is outside the list, so nothing opens.
    if (nav && wordWithIndexPath(indexPath)) {
        const QString className = QLatin1String(ZVEnglishWordDisplayInput::kClassName);
        ui::ViewController* practice = ZVScreenRegistry::create(className);
        // When the registry has no such screen, a pending placeholder is pushed so the tap still
        // leads somewhere.
        if (!practice)
            practice = new ZVPendingViewController(className, {});
        // The words and start position are handed over only when the made screen implements
        // ZVEnglishWordDisplayInput.
        if (auto* input = dynamic_cast<ZVEnglishWordDisplayInput*>(practice)) {
            input->setDataSource(m_dataSource);
            input->setIndex(practiceIndexForSection(indexPath.section));
        }
        nav->pushViewController(practice, true);
    }
    // Deselection runs whether or not a screen was pushed.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
