#include "ZVResourceHomeViewController.h"

#include "AttributedString.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "PhotoBrowser.h"
#include "PhotoPickerController.h"
#include "Screen.h"
#include "WebImage.h"
#include "Window.h"
#include "XFUploadRequestView.h"
#include "ZVAddReSourceViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVBookModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudTeachRoad.h"
#include "ZVCommonFunctions.h"
#include "ZVFileLocalPath.h"
#include "ZVGetCloudLessonModel.h"
#include "ZVGetCloudResourceModel.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVLessonModel.h"
#include "ZVSetTextbookModel.h"
#include "ZVSoundPlayerViewController.h"
#include "ZVUploadName.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace {

// One upload and its registration. It belongs to no screen: once started it runs to its end,
// and touches the screen and the panel only while they are still there.
struct ResourceUploadJob {
    ui::Strong<XFUploadRequestView> uploader;
    QList<std::shared_ptr<XFFileEntity>> entities;
    QList<std::shared_ptr<ZVFileModel>> files;  // the panel's file of each entity
    QString lessonId;
    QString draft;  // the lesson's resources, which a lost answer leaves to settle
    QPointer<ZVResourceHomeViewController> screen;
    QPointer<ZVAddReSourceViewController> panel;
};

// On the window: the teacher learns how the upload went wherever the screen has gone.
void resourceToast(const QPointer<ZVResourceHomeViewController>& screen, const QString& text, bool error)
{
    if (screen)
        ZVHUD::hideHUDForView(screen->view());
    if (error)
        ZVHUD::showError(text);
    else
        ZVHUD::showSuccess(text);
}

// What a registration makes: the lesson's resources, under one name for every opening of the
// screen and every run of the app, so that a registration whose answer was lost is asked about
// before any later one of the lesson.
QString registrationDraft(const QString& lessonId) { return QStringLiteral("resources/") + lessonId; }

// What a registration is compared by: its lesson and its files' keys, in no order. A file's key
// is its content's, so the same file picked again, after a restart too, has the same key; its
// name and path may differ.
QJsonObject registrationKeys(const QString& lessonId, const QJsonArray& records)
{
    QStringList keys;
    for (const QJsonValue& r : records)
        keys.append(r.toObject().value(QStringLiteral("fileKey")).toString());
    keys.sort();
    return {{QStringLiteral("lessonId"), lessonId}, {QStringLiteral("fileKeys"), QJsonArray::fromStringList(keys)}};
}

// Whether the lesson's resources hold every file a lost registration named; with Yes, the
// record names those files' keys.
void askRegistered(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told)
{
    const QJsonArray keys = lost.keys.value(QStringLiteral("fileKeys")).toArray();
    ZVCloudTeachRequestHTTPTool::getCloudResourceWithParam(
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("lessonId"), lost.keys.value(QStringLiteral("lessonId")).toString()},
                                        {QStringLiteral("type"), QStringLiteral("0")}}),
        [keys, told](std::shared_ptr<ZVGetCloudResourceModel> result) {
            if (!ZVLostChanges::isAnswer(result.get()) || !result->isSuccess()) {
                told(ZVLostChanges::Held::Unknown, {});
                return;
            }
            QSet<QString> held;
            for (const auto& r : std::as_const(result->resources))
                if (r)
                    held.insert(r->fileKey);
            for (const QJsonValue& key : keys)
                if (!held.contains(key.toString())) {
                    told(ZVLostChanges::Held::No, {});
                    return;
                }
            told(ZVLostChanges::Held::Yes, {{QStringLiteral("fileKeys"), keys}});
        },
        [told](const ZVError&) { told(ZVLostChanges::Held::Unknown, {}); });
}

// The panel's files the lesson now holds leave it; the teacher is told on the window.
void lessonHoldsFiles(const std::shared_ptr<ResourceUploadJob>& job, const QList<std::shared_ptr<ZVFileModel>>& files, bool someFailed)
{
    if (job->panel)
        job->panel->removeFiles(files);
    resourceToast(job->screen, someFailed ? QStringLiteral("有文件上传失败") : QStringLiteral("上传成功"), someFailed);
}

// The lesson holds a lost registration of other files than these: registering these would add
// a second set beside it, which the teacher, who saw the first one fail, did not ask for. Nothing
// is registered; the files the lesson holds leave the panel, the others stay in it, and the
// teacher is told both, so that a confirmation of what stays is one made knowingly.
void lessonHoldsOtherFiles(const std::shared_ptr<ResourceUploadJob>& job, const QJsonObject& record)
{
    const QJsonArray heldKeys = record.value(QStringLiteral("fileKeys")).toArray();
    QList<std::shared_ptr<ZVFileModel>> held;
    for (int i = 0; i < job->entities.size(); ++i)
        if (!job->entities[i]->fileKey.isEmpty() && heldKeys.contains(QJsonValue(job->entities[i]->fileKey)))
            held.append(job->files.value(i));
    if (job->panel)
        job->panel->removeFiles(held);
    const qsizetype notSent = job->files.size() - held.size();
    resourceToast(job->screen, ZVResourceHomeViewController::heldOtherFilesText(int(heldKeys.size()), int(notSent)), notSent > 0);
}

// A registration's answer was lost: the lesson's resources are read at once. Until they tell,
// the files stay in the panel, and the next confirmation of the lesson asks first.
void registrationLost(const std::shared_ptr<ResourceUploadJob>& job, const QList<std::shared_ptr<ZVFileModel>>& files, bool someFailed,
                      const QJsonObject& keys)
{
    ZVLostChanges::settleLost(
        job->draft, keys, &askRegistered, [job, files, someFailed](const QJsonObject&) { lessonHoldsFiles(job, files, someFailed); },
        [job] { resourceToast(job->screen, ZVError::unansweredChangeText(), true); });
}

void sendRegistration(const std::shared_ptr<ResourceUploadJob>& job, const QList<std::shared_ptr<ZVFileModel>>& files, bool someFailed,
                      const QJsonArray& records, const QJsonObject& keys)
{
    ZVBaseHTTPTool::baseRequestURL(
        QStringLiteral("cloudteach/uploadFileToCloudDisk"),
        ZVBaseHTTPParam::paramWithDict({{QStringLiteral("lessonId"), job->lessonId}, {QStringLiteral("resources"), records}}),
        [job, files, someFailed, keys](std::shared_ptr<ZVBaseHTTPResult> result) {
            if (!ZVLostChanges::isAnswer(result.get())) {
                registrationLost(job, files, someFailed, keys);
                return;
            }
            if (result->state != u"1") {
                resourceToast(job->screen, QStringLiteral("上传失败"), true);
                return;
            }
            lessonHoldsFiles(job, files, someFailed);
        },
        [job, files, someFailed, keys](const ZVError&) { registrationLost(job, files, someFailed, keys); });
}

// What follows the upload, on the main thread: the files that got a key are registered under
// the lesson; those that did not stay in the panel to be tried again. A registration of the
// lesson whose answer was lost is asked about first: the same files the lesson holds are not
// registered again, and other files are not registered beside them unasked.
void registerUploadedResources(const std::shared_ptr<ResourceUploadJob>& job)
{
    if (job->uploader)
        job->uploader->removeFromSuperview();
    QList<std::shared_ptr<XFFileEntity>> uploaded;
    QList<std::shared_ptr<ZVFileModel>> uploadedFiles;
    for (int i = 0; i < job->entities.size(); ++i) {
        if (!job->entities[i]->fileKey.isEmpty()) {
            uploaded.append(job->entities[i]);
            uploadedFiles.append(job->files.value(i));
        }
    }
    const bool someFailed = uploaded.size() < job->entities.size();
    if (uploaded.isEmpty()) {
        resourceToast(job->screen, QStringLiteral("有文件上传失败"), true);
        return;
    }
    const QJsonArray records = ZVResourceHomeViewController::arrayFromFileEntitys(uploaded);
    const QJsonObject keys = registrationKeys(job->lessonId, records);
    if (job->screen)
        ZVHUD::showMessage(QStringLiteral("加载中..."), job->screen->view());
    ZVLostChanges::sendOnce(
        job->draft, keys, ZVLostChanges::IfChanged::Keep, {}, &askRegistered,
        [job, uploadedFiles, someFailed, records, keys] { sendRegistration(job, uploadedFiles, someFailed, records, keys); },
        [job, uploadedFiles, someFailed](const QJsonObject&) { lessonHoldsFiles(job, uploadedFiles, someFailed); },
        [job](const QJsonObject& record) { lessonHoldsOtherFiles(job, record); },
        [job] { resourceToast(job->screen, ZVError::unansweredChangeText(), true); });
}

ui::Label* resourceLabel(const ui::Rect& frame, double size, const char* colour, const QString& text)
{
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZVColorFromHexString(QLatin1String(colour)));
    label->setText(text);
    return label;
}

} // namespace

ZVResourceHomeViewController::ZVResourceHomeViewController() : m_load([this] { loadData(); }) { }

ZVResourceHomeViewController::~ZVResourceHomeViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // The panel may lie in the container's view, which outlives this screen.
    if (m_panel && m_panel->isViewLoaded())
        m_panel->view()->removeFromSuperview();
}

void ZVResourceHomeViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    platform::dispatch::global([] { ZVFileLocalPath::cleanTempCache(); });
    view()->setBackgroundColor(ui::colors::white());
    setTitle(QStringLiteral("上传资源"));
    setEdgesForExtendedLayout(0);
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(QString(), ui::BarButtonItem::Style::Plain, [] {}));

    const ui::Size screen = ui::Screen::mainScreen().size();
    m_panel = new ZVAddReSourceViewController();
    m_panel->view()->setFrame({screen.width, 20, screen.width, screen.height - 20});
    m_panel->setDelegate(this);
    m_panel->reloadData();

    m_tableView = new ui::TableView(ui::Rect(0, 0, view()->width(), view()->height() - 64), ui::TableViewStyle::Grouped);
    m_tableView->setBackgroundColor(ui::colors::white());
    m_tableView->registerCell(QStringLiteral("cell"), [](const QString& id) -> ui::TableViewCell* {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, id);
    });
    m_tableView->setTableHeaderView(makeTopView(view()->width()));
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    loadData();
}

ui::View* ZVResourceHomeViewController::makeTopView(double width)
{
    auto* top = new ui::View(ui::Rect(0, 0, width, kHeaderHeight));
    top->setBackgroundColor(ui::colors::white());
    m_photoView = new ui::ImageView(ui::Rect(15, 21, 35, 38));
    m_photoView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_photoView->setImageNamed(QStringLiteral("accessory_img_textbook"));
    top->addSubview(m_photoView);
    m_nameLabel = resourceLabel({55, 21, 200, 20}, 15, "#5477a7", QStringLiteral("教材"));
    top->addSubview(m_nameLabel);
    m_classLabel = resourceLabel({55, 41, 200, 18}, 12, "#798b9a", QStringLiteral("班级"));
    top->addSubview(m_classLabel);
    m_switchButton = new ui::Button(ui::Rect(width - 60, 24, 44, 26), ui::Button::Type::Custom);
    m_switchButton->setBackgroundColor(ui::colors::white());
    m_switchButton->setTitle(QStringLiteral("切换"));
    m_switchButton->titleLabel()->setFont(ui::Font::systemFont(13));
    m_switchButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    m_switchButton->setBorderWidth(1);
    m_switchButton->setBorderColor(ZVColorFromHexString(QStringLiteral("#cccccc")));
    m_switchButton->setCornerRadius(2);
    m_switchButton->addTarget([this] { changeCourse(); }, ui::ControlEvent::TouchUpInside, this);
    top->addSubview(m_switchButton);
    return top;
}

void ZVResourceHomeViewController::loadData() { loadBook(m_bookId); }

void ZVResourceHomeViewController::loadBook(const QString& bookId)
{
    const quint64 seq = m_load.start();
    ZVHUD::showMessage(QStringLiteral("正在加载数据中..."), view());
    QJsonObject keys{{QStringLiteral("type"), QStringLiteral("1")}};
    if (!bookId.isEmpty())
        keys.insert(QStringLiteral("bookId"), bookId);
    QPointer<ZVResourceHomeViewController> self(this);
    const auto failed = [self](const QString& reason) {
        ZVHUD::showError(reason);
        // Over the list and its textbook header: "教材" and "班级" without a book would look like one.
        self->m_load.failed(reason, self->m_tableView, 0);
    };
    ZVCloudTeachRequestHTTPTool::getCloudLessonWithParam(
        ZVBaseHTTPParam::paramWithDict(keys),
        [self, seq, failed](std::shared_ptr<ZVGetCloudLessonModel> result) {
            if (!self)
                return;
            // Each request takes its own busy message away.
            ZVHUD::hideHUDForView(self->view());
            if (!self->m_load.answered(seq))
                return;
            if (!result || result->state != u"1") {
                const QString message = result ? result->message : QString();
                failed(message.isEmpty() ? QStringLiteral("获取数据失败") : message);
                return;
            }
            self->m_load.shown();
            self->m_bookModel = result->book ? result->book : std::make_shared<ZVBookModel>();
            self->m_dataSource = self->m_bookModel->units;
            self->reloadTopViewData();
            self->m_tableView->reloadData();
        },
        [self, seq, failed](const ZVError&) {
            if (!self)
                return;
            ZVHUD::hideHUDForView(self->view());
            if (self->m_load.answered(seq))
                failed(QStringLiteral("网络错误！"));
        });
}

QString ZVResourceHomeViewController::nameLineMiddle(const ZVBookModel& book)
{
    // The subject and the grade and term are shown already, so a name made of subject, edition,
    // grade and term shows its edition. Any other name (the edition first, as in
    // "人教版语文三年级上册") is shown whole: cutting it by counts would take off its start.
    const QString tail = book.gradeName + book.semesterDesc;
    const QString& name = book.bookName;
    if (!name.startsWith(book.subjectName) || !name.endsWith(tail) || name.size() < book.subjectName.size() + tail.size())
        return name;
    return name.mid(book.subjectName.size(), name.size() - tail.size() - book.subjectName.size());
}

void ZVResourceHomeViewController::reloadTopViewData()
{
    const ZVBookModel& book = *m_bookModel;
    m_classLabel->setText(book.gradeName + book.semesterDesc);
    ui::AttributedString line(book.subjectName, ui::Font::systemFont(15), ZVColorFromHexString(QStringLiteral("#5477a7")));
    line.append(QStringLiteral(" | ") + nameLineMiddle(book), ui::Font::systemFont(13), ZVColorFromHexString(QStringLiteral("#798b9a")));
    m_nameLabel->setAttributedText(line);
    m_bookId = book.bookId;
    ui::WebImage::setImageWithURL(m_photoView, book.smallUrl, ui::Image::named(QStringLiteral("accessory_img_textbook")));
}

int ZVResourceHomeViewController::numberOfRowsInSection(ui::TableView*, int section)
{
    const auto unit = m_dataSource.value(section);
    return unit ? int(unit->lessons.size()) : 0;
}

std::shared_ptr<ZVLessonModel> ZVResourceHomeViewController::modelFromIndexPath(const ui::IndexPath& indexPath) const
{
    const auto unit = m_dataSource.value(indexPath.section);
    return unit ? unit->lessons.value(indexPath.row) : nullptr;
}

ui::TableViewCell* ZVResourceHomeViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"), indexPath);
    const auto lesson = modelFromIndexPath(indexPath);
    cell->textLabel()->setText(lesson ? lesson->lessonName : QString());
    cell->textLabel()->setFont(ui::Font::systemFont(16));
    return cell;
}

ui::View* ZVResourceHomeViewController::viewForHeaderInSection(ui::TableView* tableView, int section)
{
    auto* header = new ui::View(ui::Rect(0, 0, tableView->width(), 32));
    header->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f3f3f3")));
    const auto unit = m_dataSource.value(section);
    header->addSubview(resourceLabel({10, 4, tableView->width() - 10, 24}, 15, "#999999", unit ? unit->unitName : QString()));
    return header;
}

void ZVResourceHomeViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto lesson = modelFromIndexPath(indexPath);
    ui::NavigationController* nav = navigationController();
    if (!lesson || !nav)
        return;
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVNavigationLeftMenuHideChange"));
    // The same lesson again finds what was collected for it.
    if (lesson != m_currentLesson) {
        m_panel->clearData();
        m_currentLesson = lesson;
    }
    ui::View* panelView = m_panel->view();
    nav->view()->addSubview(panelView);
    const ui::Rect f = panelView->frame();
    ui::View::animate(kSlideDuration, [panelView, f] { panelView->setFrame({0, f.y(), f.width(), f.height()}); });
}

void ZVResourceHomeViewController::slideOut()
{
    ui::View* panelView = m_panel->view();
    const ui::Rect f = panelView->frame();
    const double W = ui::Screen::mainScreen().size().width;
    ui::Strong<ZVAddReSourceViewController> keep(m_panel);
    ui::View::animate(kSlideDuration, [panelView, f, W] { panelView->setFrame({W, f.y(), f.width(), f.height()}); }, [keep](bool) {
        keep->view()->removeFromSuperview();
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("ZVNavigationLeftMenuShowChange"));
    });
}

void ZVResourceHomeViewController::dismissVC(ZVAddReSourceViewController*) { slideOut(); }

QString ZVResourceHomeViewController::heldOtherFilesText(int held, int notSent)
{
    const QString told = QStringLiteral("学校已收到上次上传的%1个文件").arg(held);
    return notSent > 0 ? told + QStringLiteral("，这次的%1个文件未上传").arg(notSent) : told;
}

void ZVResourceHomeViewController::comfirmVC(ZVAddReSourceViewController* panel)
{
    slideOut();
    uploadAndRegister(panel);
}

void ZVResourceHomeViewController::uploadAndRegister(ZVAddReSourceViewController* panel)
{
    if (panel->photos().isEmpty() && !panel->audioModel() && !panel->videoModel())
        return;
    auto job = std::make_shared<ResourceUploadJob>();
    auto add = [&job](const std::shared_ptr<ZVFileModel>& file, XFFileEntity entity, const char* type) {
        entity.fileType = QLatin1String(type);
        entity.setFilename(ZVUploadName::ofLocalFile(*file, entity.fileType));
        job->entities.append(std::make_shared<XFFileEntity>(std::move(entity)));
        job->files.append(file);
    };
    if (const auto video = panel->videoModel())
        add(video, XFFileEntity::initWithPath(video->fileURL), "mp4");
    if (const auto audio = panel->audioModel())
        add(audio, XFFileEntity::initFile(audio->fileURL), "mp3");
    for (const auto& photo : panel->photos())
        add(photo, XFFileEntity::initFile(photo->fileURL), "jpg");
    job->lessonId = m_currentLesson ? m_currentLesson->lessonId : QString();
    job->draft = registrationDraft(job->lessonId);
    job->screen = this;
    job->panel = panel;
    auto* uploader = new XFUploadRequestView(view()->bounds());
    uploader->setBackgroundColor(Qt::transparent);
    view()->addSubview(uploader);
    uploader->setFileArray(job->entities);
    view()->bringSubviewToFront(uploader);
    job->uploader = uploader;
    XFUploadRequestView* worker = uploader;
    platform::dispatch::global([worker, job]() mutable {
        worker->start();
        platform::dispatch::main([job = std::move(job)] { registerUploadedResources(job); });
    });
}

QJsonArray ZVResourceHomeViewController::arrayFromFileEntitys(const QList<std::shared_ptr<XFFileEntity>>& files)
{
    QJsonArray records;
    for (const auto& file : files) {
        const QString type = file->fileType;
        const QString code = (type == u"png" || type == u"jpg") ? QStringLiteral("6") : type == u"mp3" ? QStringLiteral("5") : QStringLiteral("4");
        records.append(QJsonObject{{QStringLiteral("fileName"), file->filename()},
                                   {QStringLiteral("fileKey"), file->fileKey},
                                   {QStringLiteral("fileSize"), QString::number(file->fileSize)},
                                   {QStringLiteral("fileExtension"), type},
                                   {QStringLiteral("fileType"), code}});
    }
    return records;
}

void ZVResourceHomeViewController::changeCourse()
{
    if (m_bookId.isEmpty())
        return;
    QPointer<ZVResourceHomeViewController> self(this);
    ui::ViewController* list = ZVCloudTeachRoad::makeTextbookPicker(m_bookId, [self](const std::shared_ptr<ZVSetTextbookModel>& textbook) {
        if (!self || !textbook)
            return;
        // The book shown stays the one the lessons belong to until the new one's come.
        self->loadBook(textbook->bookId);
    });
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(list, true);
}

void ZVResourceHomeViewController::presentPicker(int maxCount, bool video)
{
    auto* picker = new ui::PhotoPickerController(maxCount, m_panel.get(), video ? ui::PhotoPickerController::Mode::Videos : ui::PhotoPickerController::Mode::Photos);
    // The picker reports to the panel, which must not be reached once it has gone.
    QPointer<ui::PhotoPickerController> guard(picker);
    connect(m_panel.get(), &QObject::destroyed, picker, [guard] {
        if (guard)
            guard->setPickerDelegate(nullptr);
    });
    presentViewController(picker, true);
}

void ZVResourceHomeViewController::reSourceVCDidSelectedFileType(ZVAddReSourceViewController* panel, int type)
{
    if (type == 0) {
        presentPicker(ZVAddReSourceViewController::kMaxFiles - panel->count(), false);
    } else if (type == 2) {
        presentPicker(1, true);
    } else if (type == 1) {
        const ui::Size screen = ui::Screen::mainScreen().size();
        auto* recorder = new ZVSoundRecordView(ui::Rect(0, 0, screen.width, screen.height));
        recorder->setDelegate(this);
        QPointer<ZVSoundRecordView> guard(recorder);
        connect(this, &QObject::destroyed, recorder, [guard] {
            if (guard)
                guard->setDelegate(nullptr);
        });
        if (ui::Window* window = view()->window())
            window->addSubview(recorder);
    }
}

void ZVResourceHomeViewController::reSourceVCDidSelectedFileTypeWithInfo(ZVAddReSourceViewController*, int type, const QVariantMap& info)
{
    const QStringList files = info.value(QStringLiteral("file")).toStringList();
    if (files.isEmpty())
        return;
    if (type == 0) {
        const QVariantList views = info.value(QStringLiteral("view")).toList();
        QList<ui::PhotoBrowserPhoto> photos;
        for (int i = 0; i < files.size(); ++i) {
            auto* source = qobject_cast<ui::ImageView*>(views.value(i).value<QObject*>());
            photos.append({files[i], source ? source->image().qimage() : QImage(), QString()});
        }
        presentViewController(new ui::PhotoBrowser(photos, info.value(QStringLiteral("index")).toInt()), true);
    } else if (type == 1) {
        auto* player = new ZVSoundPlayerViewController();
        player->setUrl(files.first());
        presentViewController(new ui::NavigationController(player), true);
    } else if (type == 2) {
        presentViewController(ZVCloudTeachRoad::makeMoviePlayer(QUrl::fromLocalFile(files.first()).toString()), true);
    }
}

void ZVResourceHomeViewController::reSourceVCDidSelectedFileTypeFileURL(ZVAddReSourceViewController*, int type, const QString& fileURL)
{
    if (fileURL.isEmpty())
        return;
    if (type == 0)
        presentViewController(new ui::PhotoBrowser({{fileURL, QImage(), QString()}}, 0), true);
    else if (type == 2)
        presentViewController(ZVCloudTeachRoad::makeMoviePlayer(fileURL), true);
}

void ZVResourceHomeViewController::dissmissViewController(ui::ViewController* viewController)
{
    if (viewController)
        viewController->dismissViewControllerAnimated(true);
    if (ui::NavigationController* nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

void ZVResourceHomeViewController::completeWithInfo(ZVSoundRecordView*, std::shared_ptr<ZVFileModel> info)
{
    m_panel->setAudioModel(std::move(info));
    m_panel->reloadData();
}
