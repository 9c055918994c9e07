#pragma once
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "workFiltrateDelegate.h"

#include <QList>
#include <QPointer>
#include <memory>

namespace ui {
class Button;
class View;
} // namespace ui

// "筛选": the subjects and classes the teacher teaches as grids of toggle buttons, each headed
// by "全部"; "完成" hands one subject and one class back to the list and goes back. Choices that
// could not be loaded leave the page that says why and offers another try.
class ZVWorkFiltrateViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVWorkFiltrateViewController();

    workFiltrateDelegate* delegate() const { return m_delegate; }
    void setDelegate(workFiltrateDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;

    const QList<std::shared_ptr<ZVSubjectModel>>& courseArr() const { return m_courseArr; }
    const QList<std::shared_ptr<ZVClassModel>>& classArr() const { return m_classArr; }
    const std::shared_ptr<ZVSubjectModel>& subjectModel() const { return m_subjectModel; }
    const std::shared_ptr<ZVClassModel>& classModel() const { return m_classModel; }
    float line() const { return m_line; }
    ui::View* subjectSection() const { return m_subjectSection; }
    ui::View* classSection() const { return m_classSection; }
    // Subject button i has the tag 100 + i, class button i the tag 500 + i.
    QList<ui::Button*> subjectButtons() const { return m_subjectButtons; }
    QList<ui::Button*> classButtons() const { return m_classButtons; }
    ui::Button* doneButton() const { return m_doneButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    // The height of a section of n buttons at `line` a row.
    static double sectionHeight(qint64 count, int line);

private:
    void requestChoices();
    void buildGrid();
    ui::Button* makeChoice(ui::View* section, qint64 index, double top, const QString& title, int tag);
    void chooseSubject(qint64 index);
    void chooseClass(qint64 index);
    void done();

    workFiltrateDelegate* m_delegate = nullptr;
    QList<std::shared_ptr<ZVSubjectModel>> m_courseArr;
    QList<std::shared_ptr<ZVClassModel>> m_classArr;
    std::shared_ptr<ZVSubjectModel> m_subjectModel;
    std::shared_ptr<ZVClassModel> m_classModel;
    float m_line = 4;
    double m_gap = 21;
    ui::View* m_subjectSection = nullptr;
    ui::View* m_classSection = nullptr;
    QList<ui::Button*> m_subjectButtons;
    QList<ui::Button*> m_classButtons;
    ui::Button* m_doneButton = nullptr;
    ZVContentLoad m_load;
};
