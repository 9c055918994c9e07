#pragma once
#include "TableView.h"
#include "ViewController.h"

#include <QStringList>
#include <functional>

namespace ui {
class Button;
}

// Adds a subject-and-textbook pair, replaces the textbook of one, or deletes one. The subject
// only narrows the textbooks offered; the server gets the textbook's id.
class ZVAddOrEditCourseAndTextbookVC : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kDelay = 0.5;

    ZVAddOrEditCourseAndTextbookVC();
    ~ZVAddOrEditCourseAndTextbookVC() override;

    // Set by the opener before the view loads: 0 add, 1 edit.
    unsigned addOrEditCourseAndTextbook() const { return m_addOrEdit; }
    void setAddOrEditCourseAndTextbook(unsigned mode) { m_addOrEdit = mode; }
    QString courseNameStr() const { return m_courseNameStr; }
    void setCourseNameStr(const QString& s) { m_courseNameStr = s; }
    QString textbookNameStr() const { return m_textbookNameStr; }
    void setTextbookNameStr(const QString& s) { m_textbookNameStr = s; }
    QString courseIdStr() const { return m_courseIdStr; }
    void setCourseIdStr(const QString& s) { m_courseIdStr = s; }
    QString oldTextbookIdStr() const { return m_oldTextbookIdStr; }
    void setOldTextbookIdStr(const QString& s) { m_oldTextbookIdStr = s; }
    QString oldGradeNameStr() const { return m_oldGradeNameStr; }
    void setOldGradeNameStr(const QString& s) { m_oldGradeNameStr = s; }
    QString isMain() const { return m_isMain; }
    void setIsMain(const QString& s) { m_isMain = s; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    void setIsFirstLoad(bool on) { m_isFirstLoad = on; }
    void setAddOrEditCourseAndTextBookBlock(std::function<void()> block) { m_block = std::move(block); }

    void viewDidLoad() override;

    void didClickButtonForSave();
    void didClickButtonForDelete();

    QString textbookIdStr() const { return m_textbookIdStr; }
    bool isFirstInto() const { return m_isFirstInto; }
    bool isSelectedCourse() const { return m_isSelectedCourse; }
    bool isSelectedTextbook() const { return m_isSelectedTextbook; }
    const QStringList& arrayForCourseAndTextbookNameData() const { return m_rows; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::Button* saveButton() const { return m_saveButton; }
    // Whether a row shows the greyed look that says a tap does nothing.
    bool isRowDisabled(int row) const;

private:
    bool isEdit() const { return m_addOrEdit == 1; }
    int numberOfRowsInSection(ui::TableView*, int) override { return 2; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    void openCoursePicker();
    void openTextbookPicker();
    // Reloads the rows after the delay, then wakes the save button after another when it may.
    void reloadThenWakeSave(bool wake);
    void wakeSaveButton();
    void sendModify(const QJsonObject& keys, bool deleting);

    unsigned m_addOrEdit = 0;
    QString m_courseNameStr;
    QString m_textbookNameStr;
    QString m_courseIdStr = QStringLiteral("");
    QString m_oldTextbookIdStr = QStringLiteral("");
    QString m_textbookIdStr = QStringLiteral("");
    QString m_oldGradeNameStr = QStringLiteral("");
    QString m_isMain = QStringLiteral("0");
    bool m_isFirstLoad = false;
    bool m_isFirstInto = true;
    bool m_isSelectedCourse = false;
    bool m_isSelectedTextbook = false;
    QStringList m_rows;
    std::function<void()> m_block;
    // The textbook this opening sets (that of a subject, ZVSetUpSupport::textbookSetDraft): a
    // save after a lost answer, from this opening or another, first asks whether the school
    // took the lost one.
    QString m_setDraft;
    ui::TableView* m_mainTableView = nullptr;
    ui::Button* m_saveButton = nullptr;
};
