/*
 * Lists the word types of one category and makes each one usable on the phone. loadTypeData
 * fetches the types through m_load and marks each as stored (2) or not (0) by asking the word
 * store. A tap on a stored type opens its words. A tap on an unstored type runs loadWordDataWith,
 * which marks it busy (1), fetches its word list, downloads every word's file and then writes the
 * words to the store. zipType on the shared type objects is the one state that the table, the tap
 * handler and the download callbacks all read and write.
 */
#include "ZVEnglishTypeListViewController.h"

#include "Label.h"
#include "NavigationController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnTypeResult.h"
#include "ZVEnglishLearnWordResult.h"
#include "ZVEnglishTypeTableViewCell.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVEnglishWordListViewController.h"
#include "ZVHUD.h"
#include "ZVLearnTable.h"
#include "ZVWorkFormat.h"

#include <QPointer>

namespace {

// An envelope of exactly the signed-in user's id and token and the keys given.
ZVBaseHTTPParam typeListEnvelope(const QJsonObject& keys)
{
    // Starts from the shared parameters; insert replaces any key of the same name, so a given key
    // overrides it.
    QJsonObject dict = ZVCommonMethod::getParamDictionary();
    for (auto it = keys.begin(); it != keys.end(); ++it)
        dict.insert(it.key(), it.value());
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary(dict);
    return param;
}

} // namespace

ZVEnglishTypeListViewController::ZVEnglishTypeListViewController() = default;
ZVEnglishTypeListViewController::~ZVEnglishTypeListViewController() = default;

void ZVEnglishTypeListViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(m_learnType ? m_learnType->ekName : QString());
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->registerCell(QLatin1String(ZVEnglishTypeTableViewCell::kReuseIdentifier),
                              [](const QString&) { return new ZVEnglishTypeTableViewCell(); });
    m_load.setUp(view(), m_tableView, 0);
    loadTypeData();
}

void ZVEnglishTypeListViewController::loadTypeData()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    const ZVBaseHTTPParam param = typeListEnvelope({{QStringLiteral("ekCode"), m_learnType ? m_learnType->ekCode : QString()},
                                                    {QStringLiteral("studentId"), user ? user->userId : QString()}});
    m_load.request<ZVEnglishLearnTypeResult>(this, &ZVCloudLearnHTTPTool::englishTypeWithParam, param,
                                             {[this](const std::shared_ptr<ZVEnglishLearnTypeResult>& result) {
                                                 m_dataSource = result->types;
                                                 // Whether a type is on the phone is told afresh at every opening, from the word
                                                 // store.
                                                 for (const auto& type : m_dataSource)
                                                     if (type)
                                                         type->zipType = ZVEnglishWordDBTool::exitSuperId(type->ekCode) ? 2 : 0;
                                                 m_tableView->reloadData();
                                             }});
}

std::shared_ptr<ZVEnglishLearnType> ZVEnglishTypeListViewController::typeWithIndexPath(const ui::IndexPath& indexPath) const
{
    // Types are read by row, because this table is one plain section; a row past the end gives a
    // null pointer.
    return m_dataSource.value(indexPath.row);
}

ui::TableViewCell* ZVEnglishTypeListViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVEnglishTypeTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVEnglishTypeTableViewCell::kReuseIdentifier)));
    const auto type = typeWithIndexPath(indexPath);
    cell->titleLabel()->setText(type ? type->ekName : QString());
    // Only a value above 99 counts as passed, so 100 passes and 99 does not.
    cell->setPass(type && ZVWorkFormat::integerValue(type->percent) > 99);
    // A missing type is drawn as not downloaded.
    cell->setDownType(type ? type->zipType : 0);
    return cell;
}

double ZVEnglishTypeListViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    return ZVEnglishTypeTableViewCell::kHeight;
}

void ZVEnglishTypeListViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto type = typeWithIndexPath(indexPath);
    // A busy type ignores taps, so a type never has two downloads running from this screen.
    if (!type || type->zipType == 1)
        return;
    if (type->zipType == 0) {
        loadWordDataWith(type);
        return;
    }
    // Any state other than 0 and 1 opens the word list.
    if (ui::NavigationController* nav = navigationController()) {
        auto* words = new ZVEnglishWordListViewController();
        words->setLearnType(type);
        nav->pushViewController(words, true);
    }
}

void ZVEnglishTypeListViewController::setZipType(const std::shared_ptr<ZVEnglishLearnType>& type, quint64 zipType)
{
    // The change is made on the shared object, so every holder sees it, and the reload redraws the
    // row at once.
    type->zipType = zipType;
    m_tableView->reloadData();
}

void ZVEnglishTypeListViewController::loadWordDataWith(const std::shared_ptr<ZVEnglishLearnType>& type)
{
    // The type is marked busy before the request, so a second tap before the answer returns early.
    setZipType(type, 1);
    // The QPointer becomes null once the screen is destroyed, and each block checks it before
    // touching the view or the table.
    QPointer<ZVEnglishTypeListViewController> self(this);
    // The type is held by the blocks: a download that ends after the screen has gone still
    // stores the words, and nothing on screen is touched.
    const auto reload = [self] {
        if (self)
            self->m_tableView->reloadData();
    };
    ZVCloudLearnHTTPTool::englishWordWithParam(
        typeListEnvelope({{QStringLiteral("ekCode"), type->ekCode}}),
        [self, type, reload](std::shared_ptr<ZVEnglishLearnWordResult> result) {
            // Any state other than "1" is a refusal. The server's message, or a fallback, is
            // shown, and the type goes back to 0 so it can be tapped again.
            if (result->state != u"1") {
                if (self)
                    ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("请求失败") : result->message, self->view());
                type->zipType = 0;
                reload();
                return;
            }
            // A type without words has nothing to practise: it stays to be downloaded, and says so.
            if (result->words.isEmpty()) {
                if (self)
                    ZVHUD::showError(QStringLiteral("该类型暂无单词"), self->view());
                type->zipType = 0;
                reload();
                return;
            }
            QStringList urls;
            for (const auto& word : result->words)
                urls << (word ? word->fileUrl : QString());
            const auto words = result->words;
            ZVCloudLearnHTTPTool::downLoadEnglishFile(
                urls,
                [type, words, reload] {
                    // Words are written only when the store has nothing under this code yet.
                    if (!ZVEnglishWordDBTool::exitSuperId(type->ekCode))
                        ZVEnglishWordDBTool::addWithArray(words, type->ekCode);
                    // The type is set to 2 only after the words are stored, so a tap that opens
                    // the word list finds them.
                    type->zipType = 2;
                    reload();
                },
                [type, reload] {
                    // A failed download returns the type to 0, and nothing is written to the
                    // store.
                    type->zipType = 0;
                    reload();
                });
            // Redraws right after the download is started, while the type still reads busy unless
            // a callback has already changed it.
            reload();
        },
        [self, type, reload](const ZVError&) {
            // A network error also shows a message and frees the type for another try.
            if (self)
                ZVHUD::showError(QStringLiteral("网络异常"), self->view());
            type->zipType = 0;
            reload();
        });
}
