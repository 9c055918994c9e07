/*
 * The task composer builds one scrolling form from a ZVSendAccessoryHandOff. The kComposerShapes
 * row for the task type keeps, positions or removes each block. The form is refilled from the
 * picker's saved dictionary and is handed back through sendAccessoryBlock when the teacher goes to
 * change accessories. 发布 checks the form, then asks ZVLostChanges whether an earlier publication
 * of this lesson and type, whose answer was lost, is held at the school. If it is not,
 * startPublication uploads the voice note and files on a worker, sends the record and keeps it as
 * lost until answered. m_publishing keeps to one run at a time, and published announces the
 * outcome and pops to the root.
 */
#include "ZVSendAccessoryViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "EnglishWords.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "Label.h"
#include "NSStringZV.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ScrollView.h"
#include "Window.h"
#include "XFUploadRequestView.h"
#include "ZVBaseHTTPParam.h"
#include "ZVClassModel.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudWorkModel.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHUD.h"
#include "ZVLostChanges.h"
#include "ZVResourceModel.h"
#include "ZVSelectClassTableViewCell.h"
#include "ZVSelectClassViewController.h"
#include "ZVTaskPublication.h"
#include "ZVUploadName.h"
#include "ZVWorkChange.h"

#include <cmath>

namespace {

// Block heights in points. The shape table's tops are measured below the 50-point class row.
constexpr double kComposerRowHeight = 50;
constexpr double kComposerDescribeHeight = 173;
constexpr double kComposerAnswerFormHeight = 94;
constexpr double kComposerDeadlineHeight = 138;
constexpr double kComposerWordsHeight = 156;
constexpr double kComposerNoticeHeight = 36;
// Gap between blocks; the words notice sits half a gap below the description.
constexpr double kComposerGap = 14;

// Where the type puts its blocks: tops below the class row (-1: the block is removed), the
// description's placeholder, and the form's height rule.
struct ComposerShape {
    const char* taskType;
    const char16_t* placeholder;  // nullptr: no description
    bool answerForms;
    // Example for type "3": the description fills 64 to 237, the deadline starts at 50 + 201 = 251
    // and ends at 389, and the accessories row starts at 50 + 353 = 403, one gap lower.
    double deadlineTop;
    double accessoriesTop;
    // True only for type "7": keeps the words box and notice, and moves the description down to
    // 184 below the class row.
    bool words;
};
constexpr ComposerShape kComposerShapes[] = {
    {"1", nullptr, false, 14, 166, false},
    {"2", u"请填写本次作业的描述内容（必填）", true, 309, 461, false},
    {"3", u"请填写本次作业的描述内容（必填）", false, 201, 353, false},
    {"4", u"请填写本次作业的描述内容（必填）", true, 309, 461, false},
    {"5", u"请填写本次课件的描述内容（必填）", false, -1, 201, false},
    {"6", u"请填写本次板书的描述内容（必填）", false, -1, 201, false},
    {"7", u"请输入作业的描述内容或以上单词的中文翻译（必填）", false, 434, -1, true},
};

// Linear lookup by exact type string. Null for an unknown type, for which layoutForm removes every
// block but the class row.
const ComposerShape* composerShape(const QString& taskType)
{
    for (const ComposerShape& s : kComposerShapes)
        if (taskType == QLatin1String(s.taskType))
            return &s;
    return nullptr;
}

ui::Label* composerLabel(const ui::Rect& frame, const QString& text, double size, const char* colour)
{
    auto* label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZVColorFromHexString(QLatin1String(colour)));
    return label;
}

// A box's placeholder, in a cover the box's size: where the box's first typed line starts.
ui::Rect placeholderFrame(double boxWidth, double height)
{
    // The text view's line padding on each side, so the placeholder's first line starts where
    // typed text would.
    const double side = ui::TextView::kDefaultLineFragmentPadding;
    return {side, 8, boxWidth - 2 * side, height};
}

ui::Button* composerChoiceButton(const ui::Rect& frame, const QString& title, int tag)
{
    // The class cell's check-mark button; the leading space sets the title apart from the mark.
    auto* button = ZVSelectClassTableViewCell::checkMarkButton(frame);
    button->setTitle(QStringLiteral(" ") + title);
    button->setTitleColor(ZVColorFromHexString(QStringLiteral("#333333")));
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setTag(tag);
    return button;
}

ui::View* composerBlock(double width, double height)
{
    auto* block = new ui::View(ui::Rect(0, 0, width, height));
    block->setBackgroundColor(ui::colors::white());
    return block;
}

// The local path of a picked file: a video imported from a picked list carries "file://".
QString composerLocalPath(const QString& fileURL)
{
    return fileURL.startsWith(QLatin1String("file://")) ? fileURL.mid(7) : fileURL;
}

QVariantList composerPositions(const QList<ui::IndexPath>& positions)
{
    QVariantList out;
    for (const ui::IndexPath& p : positions)
        out.append(QVariant(QVariantList{p.section, p.row}));
    return out;
}

QList<ui::IndexPath> composerPositionsFrom(const QVariant& saved)
{
    QList<ui::IndexPath> out;
    for (const QVariant& v : saved.toList()) {
        const QVariantList pair = v.toList();
        if (pair.size() == 2)
            out.append(ui::IndexPath(pair.at(1).toInt(), pair.at(0).toInt()));
    }
    return out;
}

QVariantMap composerFileMap(const ZVFileModel& f)
{
    // The inverse of composerFileFrom below. Keys missing on the way back become empty strings.
    return {{QStringLiteral("fileURL"), f.fileURL},         {QStringLiteral("totaltime"), f.totaltime},
            {QStringLiteral("fileextension"), f.fileextension}, {QStringLiteral("filetype"), f.filetype},
            {QStringLiteral("filesize"), f.filesize},       {QStringLiteral("filename"), f.filename}};
}

std::shared_ptr<ZVFileModel> composerFileFrom(const QVariantMap& m)
{
    auto f = std::make_shared<ZVFileModel>();
    f->fileURL = m.value(QStringLiteral("fileURL")).toString();
    f->totaltime = m.value(QStringLiteral("totaltime")).toString();
    f->fileextension = m.value(QStringLiteral("fileextension")).toString();
    f->filetype = m.value(QStringLiteral("filetype")).toString();
    f->filesize = m.value(QStringLiteral("filesize")).toString();
    f->filename = m.value(QStringLiteral("filename")).toString();
    return f;
}

} // namespace

ZVSendAccessoryViewController::ZVSendAccessoryViewController(const ZVSendAccessoryHandOff& handOff)
    : m_handOff(handOff)
{
}

ZVSendAccessoryViewController::~ZVSendAccessoryViewController()
{
    // The text views forget this controller before it goes.
    if (m_describeTextView)
        m_describeTextView->setDelegate(nullptr);
    if (m_wordTextView)
        m_wordTextView->setDelegate(nullptr);
    // The upload's worker may still use the cover: it leaves this screen's view (which goes
    // now) and lives on until the worker has handed back.
    if (m_requestView && m_publishing)
        m_requestView->removeFromSuperview();
    // The notice overlay sits on the key window, not on this view, so it is taken off by hand.
    if (m_inputNoticeView)
        m_inputNoticeView->removeFromSuperview();
}

QString ZVSendAccessoryViewController::titleForTaskType(const QString& taskType)
{
    // Only the exact strings "1" to "7" have a title: " 3" or "03" reads as 3 but differs from
    // QString::number(3), so it gets an empty title.
    static const char16_t* const titles[] = {u"预习", u"Quilmo", u"同步课堂", u"电子作业", u"课件", u"板书", u"口语作业"};
    const int n = taskType.toInt();
    return n >= 1 && n <= 7 && taskType == QString::number(n) ? QString::fromUtf16(titles[n - 1]) : QString();
}

QString ZVSendAccessoryViewController::maskFor(bool photo, bool voice, bool video)
{
    // Photo 1, voice 2, video 4: photo with video gives "5". Nothing chosen gives an empty string.
    const int mask = (photo ? 1 : 0) + (voice ? 2 : 0) + (video ? 4 : 0);
    return mask ? QString::number(mask) : QStringLiteral("");
}

QString ZVSendAccessoryViewController::fileTypeForExtension(const QString& extension)
{
    // The comparison is case-sensitive, so "PNG" and "mp4" both fall to "4".
    if (extension == u"png" || extension == u"jpg")
        return QStringLiteral("6");
    if (extension == u"mp3")
        return QStringLiteral("5");
    return QStringLiteral("4");
}

QJsonObject ZVSendAccessoryViewController::fileRecord(XFFileEntity& entity)
{
    // An entity made from a path answers a fresh name on every call; fixed here, the name
    // sent is the one it keeps.
    const QString name = entity.filename();
    entity.setFilename(name);
    QJsonObject record{{QStringLiteral("filename"), name},
                       {QStringLiteral("filekey"), entity.fileKey},
                       {QStringLiteral("filesize"), QString::number(entity.fileSize)},
                       {QStringLiteral("fileextension"), entity.fileType},
                       {QStringLiteral("filetype"), fileTypeForExtension(entity.fileType)}};
    // The length is sent only when the file has one, as for a voice note.
    if (!entity.totalTime.isEmpty())
        record.insert(QStringLiteral("totalTime"), entity.totalTime);
    return record;
}

void ZVSendAccessoryViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f0f0f0")));
    setTitle(titleForTaskType(m_handOff.taskType));
    // Board-writing tasks are sent with needArchive "1".
    if (m_handOff.taskType == u"6")
        m_needArchiveStr = QStringLiteral("1");
    QPointer<ZVSendAccessoryViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [self] {
        if (self)
            self->didClickButtonForCancel();
    }));
    navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(QStringLiteral("发布"), ui::BarButtonItem::Style::Plain, [self] {
        if (self)
            self->didClickButtonForFinish();
    }));
    // The order is needed: buildForm makes every block, layoutForm removes those the type lacks
    // and nulls their pointers, and restoreSavedForm then fills only what is left. The accessory
    // count shows local plus cloud items, on the row if it survived.
    buildForm();
    layoutForm();
    restoreSavedForm();
    if (m_selectAccessoryNum)
        m_selectAccessoryNum->setText(QString::number(m_handOff.localResourceArray.size() + m_handOff.requestResourceArray.size()));
}

void ZVSendAccessoryViewController::buildForm()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width;
    QPointer<ZVSendAccessoryViewController> self(this);
    // Turns a member function into a button callback that does nothing once the screen is gone.
    auto act = [self](void (ZVSendAccessoryViewController::*action)()) {
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };

    m_mainScrollView = new ui::ScrollView(ui::Rect(0, 0, W, screen.height - 64));
    view()->addSubview(m_mainScrollView);
    // Screen-tall at first; layoutForm sets the height each type needs.
    m_mainView = new ui::View(ui::Rect(0, 0, W, screen.height));
    m_mainScrollView->addSubview(m_mainView);

    // The class row.
    m_classView = composerBlock(W, kComposerRowHeight);
    m_classView->addSubview(composerLabel({15, 0, 120, kComposerRowHeight}, QStringLiteral("发布班级"), 15, "#333333"));
    m_classNumLabel = composerLabel({W - 135, 0, 80, kComposerRowHeight}, QStringLiteral("0"), 15, "#ff8a00");
    m_classNumLabel->setTextAlignment(ui::TextAlignment::Right);
    m_classView->addSubview(m_classNumLabel);
    m_classView->addSubview(composerLabel({W - 52, 0, 40, kComposerRowHeight}, QStringLiteral("个 >"), 15, "#999999"));
    // A clear full-row button, added last so it lies over the labels and takes every tap on the
    // row.
    auto* classButton = new ui::Button(ui::Rect(0, 0, W, kComposerRowHeight));
    classButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForSelectClass));
    m_classView->addSubview(classButton);
    m_mainView->addSubview(m_classView);

    // The description with its voice note.
    m_homeworkDescribeView = composerBlock(W, kComposerDescribeHeight);
    m_describeTextView = new ui::TextView(ui::Rect(15, 8, W - 30, 112));
    m_describeTextView->setFont(ui::Font::systemFont(15));
    m_describeTextView->setTag(kDescribeTag);
    m_describeTextView->setDelegate(this);
    m_homeworkDescribeView->addSubview(m_describeTextView);
    // A cover with the text view's frame, over it: it shows the placeholder, and a tap on it
    // focuses the box.
    m_placeholderView = new ui::View(ui::Rect(15, 8, W - 30, 112));
    m_placeholderLabel = composerLabel(placeholderFrame(W - 30, 20), QString(), 14, "#bbbbbb");
    m_placeholderLabel->setNumberOfLines(2);
    m_placeholderView->addSubview(m_placeholderLabel);
    m_placeholderView->addGestureRecognizer(new ui::TapGestureRecognizer([self](ui::GestureRecognizer*) {
        if (self)
            self->focusBox(self->m_describeTextView, self->m_placeholderView);
    }));
    m_homeworkDescribeView->addSubview(m_placeholderView);
    m_recordButton = new ui::Button(ui::Rect(15, 128, 36, 36));
    // The add-voice drawing (its dashed frame included) is larger than the button: as the
    // background it is scaled to fit, where an image would show only its middle.
    m_recordButton->setBackgroundImage(ui::Image::named(QStringLiteral("sendHomework_img_addVoice")));
    m_recordButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForRecord));
    m_homeworkDescribeView->addSubview(m_recordButton);
    // Hidden until a voice note exists; it shows the note's time and the delete button.
    m_recordView = new ui::View(ui::Rect(62, 131, 110, 30));
    m_recordView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ff8a00")));
    m_recordView->setCornerRadius(15);
    m_recordTimeLabel = composerLabel({12, 0, 60, 30}, QString(), 14, "#ffffff");
    m_recordView->addSubview(m_recordTimeLabel);
    m_deleteRecordButton = new ui::Button(ui::Rect(76, 0, 34, 30));
    m_deleteRecordButton->setTitle(QStringLiteral("×"));
    m_deleteRecordButton->setTitleColor(ui::colors::white());
    m_deleteRecordButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForDeleteRecord));
    m_recordView->addSubview(m_deleteRecordButton);
    m_recordView->setHidden(true);
    m_homeworkDescribeView->addSubview(m_recordView);
    m_mainView->addSubview(m_homeworkDescribeView);

    // The answer forms.
    m_sendHomeworkTypeView = composerBlock(W, kComposerAnswerFormHeight);
    m_sendHomeworkTypeView->addSubview(composerLabel({15, 8, 200, 30}, QStringLiteral("作答方式"), 15, "#333333"));
    // Three equal columns: on a 375-point screen each is 115 wide, at x 15, 130 and 245.
    const double third = (W - 30) / 3;
    m_voiceButton = composerChoiceButton({15, 46, third, 36}, QStringLiteral("语音"), kVoiceTag);
    m_photoButton = composerChoiceButton({15 + third, 46, third, 36}, QStringLiteral("拍照"), kPhotoTag);
    m_videoButton = composerChoiceButton({15 + 2 * third, 46, third, 36}, QStringLiteral("视频"), kVideoTag);
    for (ui::Button* b : {m_voiceButton, m_photoButton, m_videoButton}) {
        const int tag = b->tag();
        b->addTarget([self, tag] {
            if (self)
                self->didClickButtonForSendHomeworkType(tag);
        });
        m_sendHomeworkTypeView->addSubview(b);
    }
    m_mainView->addSubview(m_sendHomeworkTypeView);

    // The deadline and the schedule.
    m_sendHomeworkTimeView = composerBlock(W, kComposerDeadlineHeight);
    m_sendHomeworkTimeView->addSubview(composerLabel({15, 8, 200, 30}, QStringLiteral("完成期限"), 15, "#333333"));
    m_oneDayButton = composerChoiceButton({15, 46, third, 36}, QStringLiteral("一天"), kOneDayTag);
    m_threeDayButton = composerChoiceButton({15 + third, 46, third, 36}, QStringLiteral("三天"), kThreeDayTag);
    m_fiveDayButton = composerChoiceButton({15 + 2 * third, 46, third, 36}, QStringLiteral("五天"), kFiveDayTag);
    for (ui::Button* b : {m_oneDayButton, m_threeDayButton, m_fiveDayButton}) {
        const int tag = b->tag();
        b->addTarget([self, tag] {
            if (self)
                self->didClickButtonForSendHomeworkTime(tag);
        });
        m_sendHomeworkTimeView->addSubview(b);
    }
    // One day is shown chosen from the start.
    m_oneDayButton->setSelected(true);
    auto* rule = new ui::View(ui::Rect(15, 92, W - 15, 0.5));
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#eeeeee")));
    m_sendHomeworkTimeView->addSubview(rule);
    m_sendHomeworkTimeView->addSubview(composerLabel({15, 93, 120, 44}, QStringLiteral("定时发布"), 15, "#333333"));
    m_sendHomeworkDate = composerLabel({W - 175, 93, 140, 44}, QString(), 15, "#999999");
    m_sendHomeworkDate->setTextAlignment(ui::TextAlignment::Right);
    m_sendHomeworkTimeView->addSubview(m_sendHomeworkDate);
    m_sendHomeworkTimeView->addSubview(composerLabel({W - 28, 93, 20, 44}, QStringLiteral(">"), 15, "#999999"));
    m_selectDateButton = new ui::Button(ui::Rect(0, 93, W, 44));
    m_selectDateButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForSelectDate));
    m_sendHomeworkTimeView->addSubview(m_selectDateButton);
    m_mainView->addSubview(m_sendHomeworkTimeView);

    // The accessories row.
    m_selectAccessoryView = composerBlock(W, kComposerRowHeight);
    m_selectAccessoryView->addSubview(composerLabel({15, 0, 120, kComposerRowHeight}, QStringLiteral("附件"), 15, "#333333"));
    m_selectAccessoryNum = composerLabel({W - 135, 0, 80, kComposerRowHeight}, QStringLiteral("0"), 15, "#ff8a00");
    m_selectAccessoryNum->setTextAlignment(ui::TextAlignment::Right);
    m_selectAccessoryView->addSubview(m_selectAccessoryNum);
    m_selectAccessoryView->addSubview(composerLabel({W - 52, 0, 40, kComposerRowHeight}, QStringLiteral("个 >"), 15, "#999999"));
    auto* accessoryButton = new ui::Button(ui::Rect(0, 0, W, kComposerRowHeight));
    accessoryButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForSelectAccessory));
    m_selectAccessoryView->addSubview(accessoryButton);
    m_mainView->addSubview(m_selectAccessoryView);

    // The English words of a spoken-English task.
    m_tongueView = composerBlock(W, kComposerWordsHeight);
    m_wordTextView = new ui::TextView(ui::Rect(15, 8, W - 30, 112));
    m_wordTextView->setFont(ui::Font::systemFont(15));
    m_wordTextView->setDelegate(this);
    m_tongueView->addSubview(m_wordTextView);
    m_wordPlaceholderView = new ui::View(ui::Rect(15, 8, W - 30, 112));
    m_wordPlaceholderView->addSubview(
        composerLabel(placeholderFrame(W - 30, 20), QStringLiteral("请输入要朗读的英文单词或句子（必填）"), 14, "#bbbbbb"));
    m_wordPlaceholderView->addGestureRecognizer(new ui::TapGestureRecognizer([self](ui::GestureRecognizer*) {
        if (self)
            self->focusBox(self->m_wordTextView, self->m_wordPlaceholderView);
    }));
    m_tongueView->addSubview(m_wordPlaceholderView);
    m_tongueView->addSubview(composerLabel({W - 175, 124, 100, 24}, QStringLiteral("还可输入单词数"), 13, "#999999"));
    // The counter starts at the full limit and counts down as words are typed.
    m_wordNumLabel = composerLabel({W - 70, 124, 55, 24}, QString::number(kWordLimit), 13, "#ff8a00");
    m_wordNumLabel->setTextAlignment(ui::TextAlignment::Right);
    m_tongueView->addSubview(m_wordNumLabel);
    m_mainView->addSubview(m_tongueView);

    m_noticeView = new ui::View(ui::Rect(0, 0, W, kComposerNoticeHeight));
    auto* noticeButton = new ui::Button(ui::Rect(15, 0, 160, kComposerNoticeHeight));
    noticeButton->setTitle(QStringLiteral("单词输入须知"));
    noticeButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#2a9bf3")));
    noticeButton->titleLabel()->setFont(ui::Font::systemFont(14));
    // At the form's left margin, where every other row's caption starts.
    noticeButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    noticeButton->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForNotice));
    m_noticeView->addSubview(noticeButton);
    m_mainView->addSubview(m_noticeView);

    // The notice overlay over the whole window, bar included.
    m_inputNoticeView = new ui::View(ui::Rect(0, 0, W, screen.height));
    m_inputNoticeView->setBackgroundColor(QColor(0, 0, 0, 128));
    auto* notice = composerLabel({15, 15, W - 90, 0},
                                 QStringLiteral("1. 请输入英文单词或句子,单词之间用空格隔开;\n2. 最多可输入15个单词;\n3. "
                                                "学生将逐一朗读并由系统评分。"),
                                 14, "#333333");
    notice->setNumberOfLines(0);
    // The card is as tall as its text: a fixed height left a blank band over the text, which a
    // label centres in its frame.
    const double textHeight = std::ceil(notice->sizeThatFits({W - 90, 0}).height);
    notice->setFrame({15, 15, W - 90, textHeight});
    // The top margin, the text, an 11-point gap and the 44-point close button: 60 points of text
    // give 130, centred on a 667-point screen at round(268.5) = 269.
    const double cardHeight = 15 + textHeight + 11 + 44;
    auto* card = new ui::View(ui::Rect(30, std::round((screen.height - cardHeight) / 2), W - 60, cardHeight));
    card->setBackgroundColor(ui::colors::white());
    card->setCornerRadius(6);
    card->addSubview(notice);
    auto* close = new ui::Button(ui::Rect(0, cardHeight - 44, W - 60, 44));
    close->setTitle(QStringLiteral("我知道了"));
    close->setTitleColor(ZVColorFromHexString(QStringLiteral("#ff8a00")));
    close->addTarget(act(&ZVSendAccessoryViewController::didClickButtonForDeleteInputNoticeView));
    card->addSubview(close);
    m_inputNoticeView->addSubview(card);
    m_inputNoticeView->setHidden(true);
    if (ui::Window* window = ui::Window::keyWindow())
        window->addSubview(m_inputNoticeView.get());
}

void ZVSendAccessoryViewController::layoutForm()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height;
    const QString type = m_handOff.taskType;
    const ComposerShape* shape = composerShape(type);
    const double base = kComposerRowHeight;
    // Every type but "7" loses the words box and its notice. The pointers are nulled because later
    // code tests them to learn which blocks exist.
    if (!shape || !shape->words) {
        m_tongueView->removeFromSuperview();
        m_tongueView = nullptr;
        m_wordTextView = nullptr;
        m_wordPlaceholderView = nullptr;
        m_wordNumLabel = nullptr;
        m_noticeView->removeFromSuperview();
        m_noticeView = nullptr;
    }
    // Types without a placeholder lose the description and the voice note along with it.
    if (!shape || !shape->placeholder) {
        m_homeworkDescribeView->removeFromSuperview();
        m_homeworkDescribeView = nullptr;
        m_describeTextView = nullptr;
        m_placeholderView = nullptr;
        m_placeholderLabel = nullptr;
        m_recordButton = nullptr;
        m_recordView = nullptr;
        m_recordTimeLabel = nullptr;
        m_deleteRecordButton = nullptr;
    } else {
        // Type "7" stacks the 156-point words box at 14, ending at 170, and puts the description a
        // gap lower at 184. Its two-line placeholder gets a 40-point label.
        const double top = shape->words ? 184 : kComposerGap;
        m_homeworkDescribeView->setFrame({0, base + top, W, kComposerDescribeHeight});
        m_placeholderLabel->setText(QString::fromUtf16(shape->placeholder));
        m_placeholderLabel->setFrame(placeholderFrame(W - 30, shape->words ? 40.0 : 20.0));
    }
    // With no description, the next blocks measure from the class row's bottom at 50.
    const double describeBottom = m_homeworkDescribeView ? m_homeworkDescribeView->frame().maxY() : base;
    if (!shape || !shape->answerForms) {
        m_sendHomeworkTypeView->removeFromSuperview();
        // Chained assignment, right to left: all four pointers end up null.
        m_sendHomeworkTypeView = m_voiceButton = m_photoButton = m_videoButton = nullptr;
    } else {
        m_sendHomeworkTypeView->setFrame({0, describeBottom + kComposerGap, W, kComposerAnswerFormHeight});
    }
    if (!shape || shape->deadlineTop < 0) {
        m_sendHomeworkTimeView->removeFromSuperview();
        m_sendHomeworkTimeView = nullptr;
        m_oneDayButton = m_threeDayButton = m_fiveDayButton = m_selectDateButton = nullptr;
        m_sendHomeworkDate = nullptr;
    } else {
        m_sendHomeworkTimeView->setFrame({0, base + shape->deadlineTop, W, kComposerDeadlineHeight});
    }
    if (!shape || shape->accessoriesTop < 0) {
        m_selectAccessoryView->removeFromSuperview();
        m_selectAccessoryView = nullptr;
        m_selectAccessoryNum = nullptr;
    } else {
        m_selectAccessoryView->setFrame({0, base + shape->accessoriesTop, W, kComposerRowHeight});
    }
    if (m_tongueView) {
        m_tongueView->setFrame({0, base + kComposerGap, W, kComposerWordsHeight});
        m_noticeView->setFrame({0, describeBottom + kComposerGap / 2, W, kComposerNoticeHeight});
    }

    // The form's height has a minimum per type: types "2" and "3" use 580 unless the screen is
    // taller than 568, type "4" accepts a screen of exactly 568, and type "7" needs 667.
    double height = H;
    if (type == u"2" || type == u"3")
        height = H > 568 ? H : 580;
    else if (type == u"4")
        height = H >= 568 ? H : 580;
    else if (type == u"7")
        height = H >= 667 ? H : 667;
    m_mainView->setFrame({0, 0, W, height});
    const bool square = type == u"1" || type == u"5" || type == u"6";
    // Types "1", "5" and "6" get a square content size, 375 by 375 on a 375-point screen.
    m_mainScrollView->setContentSize(square ? ui::Size(W, W) : ui::Size(W, height));
}

QVariantMap ZVSendAccessoryViewController::savedForm() const
{
    // Five keys are always written; the optional ones only when they hold something, so restoring
    // a form that lacks one leaves that part empty.
    QVariantMap form{{QStringLiteral("workType"), m_workTypeStr},
                     {QStringLiteral("requireCommitTime"), m_requireCommitTimeStr},
                     {QStringLiteral("requireCommitType"), m_requireCommitTypeStr},
                     {QStringLiteral("needArchive"), m_needArchiveStr},
                     {QStringLiteral("englishWords"), m_englishWords}};
    if (m_describeTextView && !NSStringZV::isEmpty(m_describeTextView->text(), true))
        form.insert(QStringLiteral("content"), m_describeTextView->text());
    if (m_sendHomeworkDate && !NSStringZV::isEmpty(m_sendHomeworkDate->text(), true))
        form.insert(QStringLiteral("sendHomeworkDate"), m_sendHomeworkDate->text());
    // Saved as a date-time, read back with toDateTime.
    if (m_date.isValid())
        form.insert(QStringLiteral("date"), m_date);
    if (!m_classArray.isEmpty())
        form.insert(QStringLiteral("classes"), m_classArray.toVariantList());
    if (!m_audioContentArray.isEmpty()) {
        QVariantList notes;
        for (const auto& f : m_audioContentArray)
            notes.append(composerFileMap(*f));
        form.insert(QStringLiteral("audioContentArray"), notes);
    }
    if (m_recordTimeLabel && !NSStringZV::isEmpty(m_recordTimeLabel->text(), true))
        form.insert(QStringLiteral("recordTime"), m_recordTimeLabel->text());
    if (!m_arrayForSelectSection.isEmpty())
        form.insert(QStringLiteral("arrayForSelectSection"), m_arrayForSelectSection);
    if (!m_arrayForIndexPathOfSelectData.isEmpty())
        form.insert(QStringLiteral("arrayForIndexPathOfSelectData"), composerPositions(m_arrayForIndexPathOfSelectData));
    return form;
}

void ZVSendAccessoryViewController::restoreSavedForm()
{
    const QString type = m_handOff.taskType;
    const int n = type.toInt();
    // Only types "1" to "6" with a non-empty saved dictionary are restored, so a spoken-English
    // composer always starts blank.
    if (n < 1 || n > 6 || !m_handOff.saveDataDic || m_handOff.saveDataDic->isEmpty())
        return;
    const QVariantMap saved = *m_handOff.saveDataDic;
    m_arrayForIndexPathOfSelectData = composerPositionsFrom(saved.value(QStringLiteral("arrayForIndexPathOfSelectData")));
    m_arrayForSelectSection = saved.value(QStringLiteral("arrayForSelectSection")).toStringList();
    m_classArray = QJsonArray::fromVariantList(saved.value(QStringLiteral("classes")).toList());
    m_classNumLabel->setText(QString::number(m_classArray.size()));
    // The description and voice note exist only from type "2" up and only where layoutForm kept
    // them. Restored text hides the placeholder and focuses the box.
    if (n >= 2 && m_describeTextView) {
        m_contentStr = saved.value(QStringLiteral("content")).toString();
        m_describeTextView->setText(m_contentStr);
        if (!NSStringZV::isEmpty(m_contentStr, true)) {
            m_placeholderView->setHidden(true);
            m_describeTextView->becomeFirstResponder();
        }
        const QVariantList notes = saved.value(QStringLiteral("audioContentArray")).toList();
        if (!notes.isEmpty()) {
            // Only the first saved note comes back, shown with its saved time.
            m_audioContentArray = {composerFileFrom(notes.first().toMap())};
            m_hasAudio = true;
            showVoiceNote(saved.value(QStringLiteral("recordTime")).toString());
        }
    }
    if (n <= 4) {
        m_workTypeStr = saved.value(QStringLiteral("workType")).toString();
        // workType "0" marks a scheduled publication: the shown date, the date and the publish
        // time in seconds come back with it.
        if (m_workTypeStr == u"0") {
            m_sendHomeworkDate->setText(saved.value(QStringLiteral("sendHomeworkDate")).toString());
            m_date = saved.value(QStringLiteral("date")).toDateTime();
            m_publishTimeStr = QString::number(ZVCommonMethod::secondTimeWithDate(m_date));
        }
        m_requireCommitTimeStr = saved.value(QStringLiteral("requireCommitTime")).toString();
        setDeadlineButtons(m_requireCommitTimeStr);
    }
    // Only types "2" and "4" have answer forms.
    if (n == 2 || n == 4) {
        const QString mask = saved.value(QStringLiteral("requireCommitType")).toString();
        m_requireCommitTypeStr = mask;
        setAnswerFormButtons(mask);
    }
}

void ZVSendAccessoryViewController::setDeadlineButtons(const QString& code)
{
    m_oneDayButton->setSelected(code == u"1");
    m_threeDayButton->setSelected(code == u"2");
    // "1" marks one day and "2" three days; any other code, "5" or an empty one alike, marks five
    // days.
    m_fiveDayButton->setSelected(code != u"1" && code != u"2");
}

void ZVSendAccessoryViewController::setAnswerFormButtons(const QString& mask)
{
    const int n = mask.toInt();
    // Only the exact strings "1" to "7" change the buttons; anything else leaves them as they are.
    if (n < 1 || n > 7 || mask != QString::number(n))
        return;
    // The same bits maskFor writes: "6" ticks voice and video.
    m_photoButton->setSelected(n & 1);
    m_voiceButton->setSelected(n & 2);
    m_videoButton->setSelected(n & 4);
}

void ZVSendAccessoryViewController::showVoiceNote(const QString& seconds)
{
    m_recordTimeLabel->setText(seconds);
    m_recordView->setHidden(false);
}

void ZVSendAccessoryViewController::didClickButtonForSelectClass()
{
    auto* picker = new ZVSelectClassViewController();
    picker->gradeNumStr = m_handOff.gradeNumStr;
    // The picker gets the earlier choices so it opens with them ticked.
    picker->arrayForIndexPathOfSelectData = m_arrayForIndexPathOfSelectData;
    picker->arrayForSelectSection = m_arrayForSelectSection;
    QPointer<ZVSendAccessoryViewController> self(this);
    picker->selectClassIdBlock = [self](const QList<std::shared_ptr<ZVClassModel>>& classes, const QList<ui::IndexPath>& positions,
                                        const QStringList& grades) {
        if (!self)
            return;
        self->m_classNumLabel->setText(QString::number(classes.size()));
        // A fresh choice replaces the class list as classId and className pairs, and the row shows
        // their count.
        self->m_classArray = QJsonArray();
        for (const auto& c : classes)
            self->m_classArray.append(QJsonObject{{QStringLiteral("classId"), c->classId}, {QStringLiteral("className"), c->className}});
        self->m_arrayForIndexPathOfSelectData = positions;
        self->m_arrayForSelectSection = grades;
    };
    if (ui::NavigationController* nav = navigationController())
        nav->pushViewController(picker, true);
}

bool ZVSendAccessoryViewController::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text)
{
    ui::View* cover = textView == m_describeTextView ? m_placeholderView : m_wordPlaceholderView;
    if (!text.isEmpty() && cover)
        cover->setHidden(true);
    // Deleting the only character (start 0, length 1, no new text, box of one character) shows the
    // cover again.
    if (start == 0 && length == 1 && text.isEmpty() && textView->text().size() == 1 && cover)
        cover->setHidden(false);
    // A newline closes the keyboard and is still let through, subject to the word limit in the
    // words box.
    if (text == u"\n")
        closeKeyboard();
    // Deletions and the description box always pass.
    if (textView != m_wordTextView || text.isEmpty())
        return true;
    // The limit is taken on the text as the edit would leave it, so a paste cannot carry the
    // box past it; lengthening the last word keeps the count and passes.
    const QString after = textView->text().replace(start, length, text);
    // An edit that would leave more words than kWordLimit is refused whole.
    return platform::englishWordsOf(after).size() <= kWordLimit;
}

void ZVSendAccessoryViewController::textViewDidChange(ui::TextView* textView)
{
    if (textView == m_wordTextView)
        updateWordCounter();
}

void ZVSendAccessoryViewController::updateWordCounter()
{
    // Counts the words left: the limit minus the words in the box.
    m_wordNumLabel->setText(QString::number(kWordLimit - platform::englishWordsOf(m_wordTextView->text()).size()));
}

void ZVSendAccessoryViewController::textViewDidBeginEditing(ui::TextView*) { addKeyboardTap(); }

void ZVSendAccessoryViewController::addKeyboardTap()
{
    // At most one such tap: closeKeyboard removes it, and the next editing adds it again.
    if (!view()->gestureRecognizers().isEmpty())
        return;
    QPointer<ZVSendAccessoryViewController> self(this);
    view()->addGestureRecognizer(new ui::TapGestureRecognizer([self](ui::GestureRecognizer* g) {
        // The screen sees every tap, those on a box's cover too: one there gives that box the
        // keyboard, which this tap must not take away again.
        if (self && !self->isInABox(g->locationInView(nullptr)))
            self->closeKeyboard();
    }));
}

bool ZVSendAccessoryViewController::isInABox(ui::Point windowPoint) const
{
    // Each box and its cover, if still present and visible; the window point is converted into
    // each view's coordinates.
    for (const ui::View* v : {static_cast<const ui::View*>(m_describeTextView), static_cast<const ui::View*>(m_placeholderView),
                              static_cast<const ui::View*>(m_wordTextView), static_cast<const ui::View*>(m_wordPlaceholderView)})
        if (v && v->isVisibleOnScreen() && v->bounds().contains(v->convertPointFrom(windowPoint, nullptr)))
            return true;
    return false;
}

void ZVSendAccessoryViewController::closeKeyboard()
{
    for (ui::TextView* box : {m_describeTextView, m_wordTextView})
        if (box && box->isFirstResponder())
            box->resignFirstResponder();
    // Removes every recognizer on the view, the keyboard tap among them.
    for (ui::GestureRecognizer* g : view()->gestureRecognizers())
        view()->removeGestureRecognizer(g);
}

void ZVSendAccessoryViewController::focusBox(ui::TextView* box, ui::View* cover)
{
    // The cover keeps its tap: it is shown again when the box is emptied, and a box left for
    // the other one or for the form must take the keyboard again on the next tap.
    if (!box || !cover)
        return;
    box->becomeFirstResponder();
}

void ZVSendAccessoryViewController::didClickButtonForSendHomeworkType(int tag)
{
    // An unknown tag is ignored.
    ui::Button* button = tag == kVoiceTag ? m_voiceButton : tag == kPhotoTag ? m_photoButton : tag == kVideoTag ? m_videoButton : nullptr;
    if (!button)
        return;
    button->setSelected(!button->isSelected());
    // The code is rebuilt from all three buttons: voice and video give "6", all off gives an empty
    // string.
    m_requireCommitTypeStr = maskFor(m_photoButton->isSelected(), m_voiceButton->isSelected(), m_videoButton->isSelected());
}

void ZVSendAccessoryViewController::didClickButtonForSendHomeworkTime(int tag)
{
    // Tag to deadline code: one day "1", three days "2", five days "5".
    static const std::pair<int, const char*> codes[] = {{kOneDayTag, "1"}, {kThreeDayTag, "2"}, {kFiveDayTag, "5"}};
    for (const auto& [t, code] : codes) {
        if (t != tag)
            continue;
        ui::Button* button = tag == kOneDayTag ? m_oneDayButton : tag == kThreeDayTag ? m_threeDayButton : m_fiveDayButton;
        // A tap on the deadline already chosen does nothing, so one always stays chosen.
        if (!button || button->isSelected())
            return;
        m_requireCommitTimeStr = QLatin1String(code);
        setDeadlineButtons(m_requireCommitTimeStr);
    }
}

void ZVSendAccessoryViewController::didClickButtonForSelectDate()
{
    closeKeyboard();
    auto* sheet = new ZVKeyPickerBottomView(view()->bounds());
    sheet->setDelegate(this);
    sheet->setHasMin(true);
    sheet->setShowType(0);
    // The sheet opens at the current moment and reports back through pickerBottomView.
    sheet->setDate(QDateTime::currentDateTime());
    view()->addSubview(sheet);
    view()->bringSubviewToFront(sheet);
    m_datePicker = sheet;
}

void ZVSendAccessoryViewController::pickerBottomView(ZVKeyPickerBottomView* sheet, const QVariantList&)
{
    m_date = sheet->date();
    m_sendHomeworkDate->setText(m_date.toString(QStringLiteral("yyyy-MM-dd")));
    // workType "0" marks the task as scheduled, with its publish time in seconds.
    m_workTypeStr = QStringLiteral("0");
    m_publishTimeStr = QString::number(ZVCommonMethod::secondTimeWithDate(m_date));
}

void ZVSendAccessoryViewController::didClickButtonForRecord()
{
    closeKeyboard();
    const ui::Size screen = ui::Screen::mainScreen().size();
    // Covers the whole window; the recording comes back through completeWithInfo.
    auto* recorder = new ZVSoundRecordView(ui::Rect(0, 0, screen.width, screen.height));
    recorder->setDelegate(this);
    if (ui::Window* window = view()->window())
        window->addSubview(recorder);
}

void ZVSendAccessoryViewController::completeWithInfo(ZVSoundRecordView*, std::shared_ptr<ZVFileModel> info)
{
    // A new recording replaces the earlier note.
    m_audioContentArray.clear();
    m_hasAudio = false;
    if (info) {
        showVoiceNote(info->totaltime);
        m_audioContentArray.append(info);
        m_hasAudio = true;
    }
}

void ZVSendAccessoryViewController::didClickButtonForDeleteRecord()
{
    m_recordView->setHidden(true);
    m_audioContentArray.clear();
    m_hasAudio = false;
}

void ZVSendAccessoryViewController::didClickButtonForNotice()
{
    ui::View* overlay = m_inputNoticeView.get();
    // Fades in over 0.3 seconds from fully transparent; brought to the front in case other views
    // were added to the window since.
    overlay->setAlpha(0);
    overlay->setHidden(false);
    if (ui::View* parent = overlay->superview())
        parent->bringSubviewToFront(overlay);
    ui::View::animate(0.3, [overlay] { overlay->setAlpha(1); });
}

void ZVSendAccessoryViewController::didClickButtonForDeleteInputNoticeView()
{
    ui::View* overlay = m_inputNoticeView.get();
    // Hidden only after the fade, so the dimmed cover stops taking taps once it is gone.
    ui::View::animate(0.3, [overlay] { overlay->setAlpha(0); }, [overlay](bool) { overlay->setHidden(true); });
}

void ZVSendAccessoryViewController::didClickButtonForSelectAccessory()
{
    // The form goes back before the pop, so the next composer can restore it.
    const QVariantMap form = savedForm();
    if (m_handOff.sendAccessoryBlock)
        m_handOff.sendAccessoryBlock(form);
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVSendAccessoryViewController::didClickButtonForCancel()
{
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ZVSendAccessoryViewController::didClickButtonForFinish()
{
    // One run at a time: a second tap while the upload or the request is under way would
    // refill the same lists and publish twice.
    if (m_publishing)
        return;
    const QString type = m_handOff.taskType;
    if (m_describeTextView) {
        // The description is cut to kContentLimit characters before it is checked and sent.
        m_contentStr = m_describeTextView->text();
        if (m_contentStr.size() > kContentLimit)
            m_contentStr.truncate(kContentLimit);
    }
    // An empty box leaves the earlier words in place.
    if (m_wordTextView && !m_wordTextView->text().isEmpty())
        m_englishWords = m_wordTextView->text();
    // Cleared each run, since the upload's records are appended to it again.
    m_resourceArray = QJsonArray();
    // The teacher is told what is missing; the form stays as it is.
    const auto missing = [this](const QString& text) { ZVHUD::showError(text, view()); };
    // Checks run in this order and stop at the first gap: words for type "7", a description for
    // every type but "1", a class, then a deadline.
    if (type == u"7" && NSStringZV::isEmpty(m_englishWords, true)) {
        missing(QStringLiteral("请输入英语单词"));
        return;
    }
    if (type != u"1" && NSStringZV::isEmpty(m_contentStr, true)) {
        missing(type == u"5"   ? QStringLiteral("请输入课件描述")
                : type == u"6" ? QStringLiteral("请输入板书描述")
                               : QStringLiteral("请输入作业描述"));
        return;
    }
    if (m_classArray.isEmpty()) {
        missing(QStringLiteral("请选择班级"));
        return;
    }
    // Courseware and board-writing tasks have no deadline and send "0".
    if (type == u"5" || type == u"6")
        m_requireCommitTimeStr = QStringLiteral("0");
    if (NSStringZV::isEmpty(m_requireCommitTimeStr, true)) {
        missing(QStringLiteral("请选择截止时间"));
        return;
    }
    // A spoken-English task is always answered by voice.
    if (type == u"7")
        m_requireCommitTypeStr = QStringLiteral("2");
    m_runClasses = classesToSend();
    if (m_runClasses.isEmpty()) {
        // Every class ticked has this very task at the school, as the teacher was told.
        m_publishing = true;
        // Reached only with m_heldEarlier set: without it classesToSend returns the class list,
        // which was just checked to be non-empty.
        published(this, ZVTaskPublication::heldForClassesText(*m_heldEarlier, true, {}), m_heldEarlier->task);
        return;
    }
    m_publishing = true;
    // A publication of the same lesson and kind whose answer was lost, from this composer or an
    // earlier one, to these classes or others, is looked for at the school first. Held there, it
    // is not published again: the teacher is told it was published if the form is as it was sent,
    // and otherwise what the school holds and that the form was not sent, the form kept for a
    // send the teacher then makes knowingly (to the classes that do not have the task, when the
    // rest is the same). Not held, the form is published.
    m_runDraft = ZVTaskPublication::draftOf(m_handOff.unitIdStr, type);
    // A send of this same draft is still waiting for its answer, so this run ends at once.
    if (ZVTaskPublication::onItsWay(m_runDraft)) {
        m_publishing = false;
        ZVHUD::showError(ZVTaskPublication::onItsWayText());
        return;
    }
    const std::optional<ZVLostChanges::Lost> lost = ZVLostChanges::lostOf(m_runDraft);
    if (lost)
        ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    // The screen is held while the school is asked, as while the files go up: the teacher who
    // leaves it has still asked for the publication.
    auto keep = std::make_shared<ui::Strong<ui::ViewController>>(this);
    QPointer<ZVSendAccessoryViewController> self(this);
    const auto settled = [self] {
        if (self) {
            ZVHUD::hideHUDForView(self->view());
            self->m_publishing = false;
        }
    };
    // Three outcomes: nothing held starts the publication, a held task goes to heldEarlier, and no
    // answer ends the run with an error.
    ZVLostChanges::sendOnce(
        m_runDraft, &ZVTaskPublication::ask,
        [keep, asking = lost.has_value()] {
            auto* composer = static_cast<ZVSendAccessoryViewController*>(keep->get());
            if (asking)
                ZVHUD::hideHUDForView(composer->view());
            composer->startPublication();
            keep->reset();
        },
        [self, lostKeys = lost ? lost->keys : QJsonObject()](const QJsonObject& task) {
            // With the screen gone, published still announces the task and posts the change
            // notices.
            if (!self) {
                published(self, {}, task);
                return;
            }
            ZVHUD::hideHUDForView(self->view());
            self->heldEarlier(lostKeys, task);
        },
        [settled] {
            settled();
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVSendAccessoryViewController::heldEarlier(const QJsonObject& lostKeys, const QJsonObject& task)
{
    const ZVTaskPublication::Earlier earlier = ZVTaskPublication::earlier(lostKeys, task);
    // Example: the earlier task went to classes A and B, and the form now ticks A, B and C with
    // the rest unchanged. The task is the same but the classes are not, rest is [C], and the next
    // 发布 goes to C only.
    const bool same = ZVTaskPublication::sameTask(earlier, publicationKeys(m_runClasses));
    QStringList rest;
    for (const QJsonValue& c : std::as_const(m_runClasses))
        if (!earlier.classes.contains(c.toObject().value(QStringLiteral("classId")).toString()))
            rest.append(c.toObject().value(QStringLiteral("className")).toString());
    const bool sameClasses = ZVTaskPublication::classIdsOf(m_runClasses) == earlier.classes;
    if (same && sameClasses) {
        published(this, ZVTaskPublication::publishedText(task), task);
        return;
    }
    // Not sent: a second task for a class that has it, or a class taken off a task the school
    // has already given it, which no publication can undo. The form stays as it is; with the task
    // itself the same, the next 发布 goes to the ticked classes that do not have it, if any.
    m_publishing = false;
    if (same)
        m_heldEarlier = earlier;
    ZVHUD::showError(sameClasses ? ZVTaskPublication::keptText(task)
                                 : ZVTaskPublication::heldForClassesText(earlier, same && !rest.isEmpty(), rest));
    // The lists of tasks show the task the school holds.
    ZVWorkChange::post(nullptr);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudTeachData"));
}

QJsonArray ZVSendAccessoryViewController::classesToSend() const
{
    // Compared with the current form: after any change to the task, every ticked class is sent
    // again.
    if (!m_heldEarlier || !ZVTaskPublication::sameTask(*m_heldEarlier, publicationKeys(m_classArray)))
        return m_classArray;
    QJsonArray classes;
    for (const QJsonValue& c : m_classArray)
        if (!m_heldEarlier->classes.contains(c.toObject().value(QStringLiteral("classId")).toString()))
            classes.append(c);
    return classes;
}

QJsonObject ZVSendAccessoryViewController::taskAsSent() const
{
    qint64 days = 0;
    // Deadline code to days: "1" one, "2" three, "5" five; "0" or anything else gives no end time.
    if (m_requireCommitTimeStr == u"1")
        days = 1;
    else if (m_requireCommitTimeStr == u"2")
        days = 3;
    else if (m_requireCommitTimeStr == u"5")
        days = 5;
    QJsonObject task{{QStringLiteral("taskType"), m_handOff.taskType}};
    if (days > 0) {
        const qint64 scheduled = m_publishTimeStr.toLongLong();
        const qint64 from = scheduled > 0 ? scheduled : ZVCommonMethod::secondTimeWithDate(ZVCommonMethod::nowSeconds());
        // Three days add 3 × 24 × 3600 × 1000 = 259,200,000 to the start value.
        task.insert(QStringLiteral("endTime"), QString::number(from + days * 24 * 3600 * 1000));
    }
    return task;
}

bool ZVSendAccessoryViewController::isWorksType() const
{
    const QString type = m_handOff.taskType;
    // Types "1", "2", "3" and "5" carry cloud work items, and every other type carries disk
    // resources.
    return type == u"1" || type == u"2" || type == u"3" || type == u"5";
}

QString ZVSendAccessoryViewController::taskItemIds() const
{
    QStringList ids;
    if (isWorksType())
        for (const auto& item : std::as_const(m_handOff.requestResourceArray))
            if (const auto work = std::dynamic_pointer_cast<ZVCloudWorkModel>(item))
                ids.append(work->workId);
    // Joined with commas, as "12,15". Records of the other kind are skipped by the cast.
    return ids.join(u',');
}

QString ZVSendAccessoryViewController::panfileIds() const
{
    QStringList ids;
    if (!isWorksType())
        for (const auto& item : std::as_const(m_handOff.requestResourceArray))
            if (const auto resource = std::dynamic_pointer_cast<ZVResourceModel>(item))
                ids.append(resource->diskId);
    return ids.join(u',');
}

// A note counts only when the flag is set and the first entry is non-null.
bool ZVSendAccessoryViewController::hasVoiceNote() const { return m_hasAudio && !m_audioContentArray.isEmpty() && m_audioContentArray.first(); }

QJsonObject ZVSendAccessoryViewController::publicationRecord(const QJsonArray& classes) const
{
    QJsonObject dict{{QStringLiteral("unitId"), m_handOff.unitIdStr},
                     {QStringLiteral("taskType"), m_handOff.taskType},
                     {QStringLiteral("taskItemIds"), taskItemIds()},
                     {QStringLiteral("publishTime"), m_publishTimeStr},
                     {QStringLiteral("workType"), m_workTypeStr},
                     {QStringLiteral("requireCommitTime"), m_requireCommitTimeStr},
                     {QStringLiteral("requireCommitType"), m_requireCommitTypeStr},
                     {QStringLiteral("needArchive"), m_needArchiveStr},
                     {QStringLiteral("panfileIds"), panfileIds()},
                     {QStringLiteral("englishWords"), m_englishWords}};
    // A blank description is left out rather than sent empty.
    if (!NSStringZV::isEmpty(m_contentStr, true))
        dict.insert(QStringLiteral("content"), m_contentStr);
    dict.insert(QStringLiteral("classes"), classes);
    return dict;
}

QJsonObject ZVSendAccessoryViewController::publicationKeys(const QJsonArray& classes) const
{
    const QJsonObject record = publicationRecord(classes);
    QJsonObject keys = ZVTaskPublication::keysOf(record, m_handOff.lessonName);
    const bool voice = hasVoiceNote();
    keys.insert(QStringLiteral("audio"), voice);
    // The rest of what the teacher chose, which the list does not tell apart: a change of any of
    // it after a lost publication makes another task than the one the school may hold. A voice
    // note and the local files are known by where they lie on the phone (a new recording is
    // another file); their uploads are named anew for every send.
    for (const char* key : {"taskItemIds", "panfileIds", "publishTime", "workType", "requireCommitTime", "requireCommitType"})
        keys.insert(QLatin1String(key), record.value(QLatin1String(key)));
    // The note is known by its local path, so a new recording makes another task.
    keys.insert(QStringLiteral("voiceNote"), voice ? m_audioContentArray.first()->fileURL : QString());
    QJsonArray files;
    // Local files enter the keys only for the types that upload them.
    if (!isWorksType())
        for (const auto& file : std::as_const(m_handOff.localResourceArray))
            if (file)
                files.append(file->fileURL);
    keys.insert(QStringLiteral("files"), files);
    return keys;
}

void ZVSendAccessoryViewController::startPublication()
{
    // Work types upload only the voice note, and their local files are not sent.
    if (isWorksType()) {
        if (hasVoiceNote()) {
            m_uploadFiles = m_audioContentArray;
            getFileKey();
        } else {
            _requestForsendCloudTeachResource();
        }
        return;
    }
    const bool voice = hasVoiceNote();
    if (!voice && m_handOff.localResourceArray.isEmpty()) {
        _requestForsendCloudTeachResource();
        return;
    }
    // The voice note goes first: uploadFinished files entry 0 as the audio when there is a note.
    m_uploadFiles = voice ? m_audioContentArray : QList<std::shared_ptr<ZVFileModel>>();
    m_uploadFiles.append(m_handOff.localResourceArray);
    getFileKey();
}

void ZVSendAccessoryViewController::getFileKey()
{
    // Reset each run, so a retry does not send the earlier records too.
    m_uploadFilesForAudio = QJsonArray();
    m_uploadFilesForLocalResource = QJsonArray();
    QList<std::shared_ptr<XFFileEntity>> entities;
    for (const auto& file : std::as_const(m_uploadFiles)) {
        if (!file)
            continue;
        const QString path = composerLocalPath(file->fileURL);
        auto entity = std::make_shared<XFFileEntity>(XFFileEntity::initWithPath(path));
        const qsizetype dot = path.lastIndexOf(u'.');
        // The text after the last dot: "/a/b.rec.mp3" gives "mp3". A path with no dot gives an
        // empty type, which fileTypeForExtension turns into "4".
        entity->fileType = dot >= 0 ? path.mid(dot + 1) : QString();
        entity->totalTime = file->totaltime;
        entity->setFilename(ZVUploadName::ofLocalFile(*file, entity->fileType));
        entities.append(entity);
    }
    auto* cover = new XFUploadRequestView(view()->bounds());
    // A clear cover over the whole view, which takes the taps while the files go up.
    cover->setBackgroundColor(QColor(0, 0, 0, 0));
    view()->addSubview(cover);
    cover->setFileArray(entities);
    view()->bringSubviewToFront(cover);
    m_requestView = cover;
    // Held until the worker hands back, even if this screen goes meanwhile. The screen is held
    // too: the teacher who leaves it while the files go up has still asked for the publication,
    // which follows the upload (taken and let go on the main thread only).
    cover->retain();
    auto keep = std::make_shared<ui::Strong<ui::ViewController>>(this);
    platform::dispatch::global([cover, entities, keep] {
        // start() runs on a background queue; what follows moves back to the main thread.
        cover->start();
        platform::dispatch::main([cover, entities, keep] {
            cover->removeFromSuperview();
            cover->release();
            static_cast<ZVSendAccessoryViewController*>(keep->get())->uploadFinished(entities, keep);
        });
    });
}

void ZVSendAccessoryViewController::uploadFinished(const QList<std::shared_ptr<XFFileEntity>>& entities,
                                                  const std::shared_ptr<ui::Strong<ui::ViewController>>& keep)
{
    int made = 0;
    for (qsizetype i = 0; i < entities.size(); ++i) {
        XFFileEntity& entity = *entities.at(i);
        // A file with no key counts as failed. Any failure ends the run and keeps the form, and
        // nothing is sent.
        if (entity.fileKey.isEmpty())
            continue;
        ++made;
        const QJsonObject record = fileRecord(entity);
        // With a note, the first entity is the note's upload; the rest are local resources.
        if (i == 0 && m_hasAudio)
            m_uploadFilesForAudio.append(record);
        else
            m_uploadFilesForLocalResource.append(record);
    }
    if (made < entities.size()) {
        // On the window: the teacher may have left the form meanwhile.
        ZVHUD::showError(QStringLiteral("有文件上传失败"));
        m_publishing = false;
        return;
    }
    platform::dispatch::after(kSendDelay, [keep] {
        auto* self = static_cast<ZVSendAccessoryViewController*>(keep->get());
        if (self->m_requestView)
            self->m_requestView->removeFromSuperview();
        // Sent after kSendDelay, with the screen still held through keep.
        self->_requestForsendCloudTeachResource();
        // Once the request is out, its answer holds only what it needs; the screen may go.
        keep->reset();
    });
}

void ZVSendAccessoryViewController::_requestForsendCloudTeachResource()
{
    // No classes to send: the run ends without a request.
    if (m_runClasses.isEmpty()) {
        m_publishing = false;
        return;
    }
    QJsonObject dict = publicationRecord(m_runClasses);
    if (!m_uploadFilesForAudio.isEmpty()) {
        // Only the first audio record is sent, as audioContent.
        m_audioContentDic = m_uploadFilesForAudio.first().toObject();
        dict.insert(QStringLiteral("audioContent"), m_audioContentDic);
    }
    if (!m_uploadFilesForLocalResource.isEmpty()) {
        for (const QJsonValue& record : std::as_const(m_uploadFilesForLocalResource))
            m_resourceArray.append(record);
        dict.insert(QStringLiteral("resources"), m_resourceArray);
    }
    ZVHUD::showMessage(QStringLiteral("加载中..."), view());
    QPointer<ZVSendAccessoryViewController> self(this);
    const QString draft = m_runDraft;
    const QJsonObject keys = publicationKeys(m_runClasses);
    const QJsonObject sent = taskAsSent();
    // Kept as lost until the school answers: an app closed before then finds it on its next
    // start, and asks the school before publishing the task again.
    ZVLostChanges::lost(draft, keys);
    ZVTaskPublication::setOnItsWay(draft, true);
    ZVCloudTeachRequestHTTPTool::sendCloudTeachResourceWithParam(
        ZVBaseHTTPParam::paramWithDict(dict),
        [self, draft, keys, sent](std::shared_ptr<ZVBaseHTTPResult> result) {
            // Cleared on every answer, before anything else, so a later 发布 is not refused.
            ZVTaskPublication::setOnItsWay(draft, false);
            // A result that does not count as an answer is settled like a failed request.
            if (!ZVLostChanges::isAnswer(result.get())) {
                publicationLost(self, draft, keys);
                return;
            }
            ZVLostChanges::forget(draft);
            // The teacher learns how it went on the window, wherever the form has gone.
            if (self)
                ZVHUD::hideHUDForView(self->view());
            // Any state but "1" is a refusal: its message, or 加载失败, is shown and the run ends with
            // the form kept.
            if (result->state != u"1") {
                ZVHUD::showError(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
                if (self)
                    self->m_publishing = false;
                return;
            }
            published(self, QStringLiteral("发布成功"), sent);
        },
        [self, draft, keys](const ZVError&) {
            ZVTaskPublication::setOnItsWay(draft, false);
            publicationLost(self, draft, keys);
        });
}

void ZVSendAccessoryViewController::publicationLost(const QPointer<ZVSendAccessoryViewController>& self, const QString& draft,
                                                    const QJsonObject& keys)
{
    // Neither published nor failed until the school has been asked; the form stays as the
    // teacher left it, and the busy message until the school has answered.
    ZVTaskPublication::settleLost(
        draft, keys,
        [self](const QJsonObject& task) {
            if (self)
                ZVHUD::hideHUDForView(self->view());
            published(self, ZVTaskPublication::publishedText(task), task);
        },
        [self] {
            if (self) {
                ZVHUD::hideHUDForView(self->view());
                self->m_publishing = false;
            }
            ZVHUD::showError(ZVError::unansweredChangeText());
        });
}

void ZVSendAccessoryViewController::published(const QPointer<ZVSendAccessoryViewController>& self, const QString& told,
                                              const QJsonObject& task)
{
    // The home and 作业管理 learn of a new task in any case, told at once as its change and its
    // published task: a list in view reloads once for both, not once for each a second apart.
    // A teacher no longer on the composer (back on the list, or on another composer for the same
    // task) is told which task went out: the form in view may not be it.
    ZVHUD::showSuccess(self && self->isVisible() ? told : ZVTaskPublication::publishedEarlierText(task));
    // After kPopDelay the change notices go out and the screen, if still there, returns to the
    // root.
    platform::dispatch::after(kPopDelay, [self] {
        ZVWorkChange::post(nullptr);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudTeachData"));
        if (!self)
            return;
        if (ui::NavigationController* nav = self->navigationController())
            nav->popToRootViewControllerAnimated(true);
    });
}
