#pragma once
#include "IndexPath.h"
#include "RefCounted.h"
#include "TextView.h"
#include "ViewController.h"
#include "XFFileEntity.h"
#include "XFUploadRequestView.h"
#include "ZVKeyPickerBottomView.h"
#include "ZVSendAccessoryHandOff.h"
#include "ZVSoundRecordView.h"
#include "ZVTaskPublication.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui



// The task composer: one task of one type for one lesson is put together here (classes, a
// description with an optional voice note, answer forms, deadline, a publication date, and for
// spoken English the words to read) and published with "发布": the voice note and the local
// files are uploaded first, then "cloudteach/PublishTask" gets the record. Going back to change
// the accessories hands the form to the accessory picker, which gives it to the next composer.
class ZVSendAccessoryViewController : public ui::ViewController,
                                      private ui::TextViewDelegate,
                                      public ZVSoundRecordViewDelegate,
                                      public ECKeyPickerBottomViewDelegate {
    Q_OBJECT
public:
    static constexpr int kContentLimit = 3001;
    static constexpr int kWordLimit = 15;
    static constexpr double kSendDelay = 0.25;
    static constexpr double kPopDelay = 1.0;
    enum Tag { kDescribeTag = 1, kVoiceTag = 10, kPhotoTag = 11, kVideoTag = 12, kOneDayTag = 20, kThreeDayTag = 21, kFiveDayTag = 22 };

    explicit ZVSendAccessoryViewController(const ZVSendAccessoryHandOff& handOff = {});
    ~ZVSendAccessoryViewController() override;

    void viewDidLoad() override;

    // The short title of a task type on this screen.
    static QString titleForTaskType(const QString& taskType);
    // The answer-form mask of the three choices (photo 1, voice 2, video 4), "" when none.
    static QString maskFor(bool photo, bool voice, bool video);
    // The file type code of an extension: "6" png/jpg, "5" mp3, "4" anything else.
    static QString fileTypeForExtension(const QString& extension);
    // The publish record of one uploaded file (lower-case keys but totalTime). The entity's
    // name is fixed on first use, so every record of it names the same file.
    static QJsonObject fileRecord(XFFileEntity& entity);

    // The actions, as the form's buttons call them.
    void didClickButtonForSelectClass();
    void didClickButtonForRecord();
    void didClickButtonForDeleteRecord();
    void didClickButtonForSendHomeworkType(int tag);
    void didClickButtonForSendHomeworkTime(int tag);
    void didClickButtonForSelectDate();
    void didClickButtonForSelectAccessory();
    void didClickButtonForNotice();
    void didClickButtonForDeleteInputNoticeView();
    void didClickButtonForCancel();
    void didClickButtonForFinish();

    void completeWithInfo(ZVSoundRecordView* soundView, std::shared_ptr<ZVFileModel> info) override;
    void pickerBottomView(ZVKeyPickerBottomView* view, const QVariantList& withUserInfo) override;

    // The inputs and the form, for its tests.
    const ZVSendAccessoryHandOff& handOff() const { return m_handOff; }
    QString taskType() const { return m_handOff.taskType; }
    QString contentStr() const { return m_contentStr; }
    QString englishWords() const { return m_englishWords; }
    QString workTypeStr() const { return m_workTypeStr; }
    QString publishTimeStr() const { return m_publishTimeStr; }
    QString requireCommitTimeStr() const { return m_requireCommitTimeStr; }
    QString requireCommitTypeStr() const { return m_requireCommitTypeStr; }
    QString needArchiveStr() const { return m_needArchiveStr; }
    const QJsonArray& classArray() const { return m_classArray; }
    const QList<ui::IndexPath>& arrayForIndexPathOfSelectData() const { return m_arrayForIndexPathOfSelectData; }
    const QStringList& arrayForSelectSection() const { return m_arrayForSelectSection; }
    const QList<std::shared_ptr<ZVFileModel>>& audioContentArray() const { return m_audioContentArray; }
    bool hasAudio() const { return m_hasAudio; }
    QDateTime date() const { return m_date; }
    bool isPublishing() const { return m_publishing; }
    // The saved form as the accessory picker would get it now.
    QVariantMap savedForm() const;

    ui::ScrollView* mainScrollView() const { return m_mainScrollView; }
    ui::View* mainView() const { return m_mainView; }
    ui::View* classView() const { return m_classView; }
    ui::Label* classNumLabel() const { return m_classNumLabel; }
    ui::View* homeworkDescribeView() const { return m_homeworkDescribeView; }
    ui::TextView* describeTextView() const { return m_describeTextView; }
    ui::View* placeholderView() const { return m_placeholderView; }
    ui::Label* placeholderLabel() const { return m_placeholderLabel; }
    ui::Button* recordButton() const { return m_recordButton; }
    ui::View* recordView() const { return m_recordView; }
    ui::Label* recordTimeLabel() const { return m_recordTimeLabel; }
    ui::Button* deleteRecordButton() const { return m_deleteRecordButton; }
    ui::View* sendHomeworkTypeView() const { return m_sendHomeworkTypeView; }
    ui::Button* voiceButton() const { return m_voiceButton; }
    ui::Button* photoButton() const { return m_photoButton; }
    ui::Button* videoButton() const { return m_videoButton; }
    ui::View* sendHomeworkTimeView() const { return m_sendHomeworkTimeView; }
    ui::Button* oneDayButton() const { return m_oneDayButton; }
    ui::Button* threeDayButton() const { return m_threeDayButton; }
    ui::Button* fiveDayButton() const { return m_fiveDayButton; }
    ui::Button* selectDateButton() const { return m_selectDateButton; }
    ui::Label* sendHomeworkDate() const { return m_sendHomeworkDate; }
    ui::View* selectAccessoryView() const { return m_selectAccessoryView; }
    ui::Label* selectAccessoryNum() const { return m_selectAccessoryNum; }
    ui::View* tongueView() const { return m_tongueView; }
    ui::TextView* wordTextView() const { return m_wordTextView; }
    ui::View* wordPlaceholderView() const { return m_wordPlaceholderView; }
    ui::Label* wordNumLabel() const { return m_wordNumLabel; }
    ui::View* noticeView() const { return m_noticeView; }
    ui::View* inputNoticeView() const { return m_inputNoticeView; }
    ZVKeyPickerBottomView* datePicker() const { return m_datePicker; }
    XFUploadRequestView* requestView() const { return m_requestView; }

private:
    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;
    void textViewDidBeginEditing(ui::TextView* textView) override;
    void textViewDidChange(ui::TextView* textView) override;

    void buildForm();
    void layoutForm();
    void restoreSavedForm();
    void setDeadlineButtons(const QString& code);
    void setAnswerFormButtons(const QString& mask);
    void showVoiceNote(const QString& seconds);
    void updateWordCounter();
    void closeKeyboard();
    void addKeyboardTap();
    void focusBox(ui::TextView* box, ui::View* cover);
    bool isInABox(ui::Point windowPoint) const;
    void getFileKey();
    // `keep` holds the screen until the publication has gone out.
    void uploadFinished(const QList<std::shared_ptr<XFFileEntity>>& entities, const std::shared_ptr<ui::Strong<ui::ViewController>>& keep);
    // After the checks of "发布": the upload, if any, then the publication.
    void startPublication();
    // Whether the type's items are cloud works (taskItemIds) rather than disk resources (panfileIds).
    bool isWorksType() const;
    QString taskItemIds() const;
    QString panfileIds() const;
    bool hasVoiceNote() const;
    // The publication record of the form as it stands to `classes`, but for the uploaded files.
    QJsonObject publicationRecord(const QJsonArray& classes) const;
    // What a lost publication of the form to `classes` is kept as: what the teacher's list of
    // tasks finds it by (ZVTaskPublication::keysOf), and the rest of the form, whose change makes
    // another task.
    QJsonObject publicationKeys(const QJsonArray& classes) const;
    // The classes ticked that a 发布 goes to: those the school does not hold this very task for,
    // when the teacher has been told it holds it for some (m_heldEarlier).
    QJsonArray classesToSend() const;
    // The task the form makes as a card shows it (its type and deadline), for telling the teacher
    // what went out once the composer has gone.
    QJsonObject taskAsSent() const;
    // The school holds the task a lost publication of the draft made (`lostKeys`): the teacher is
    // told what it holds, and the form is published to no class that has it.
    void heldEarlier(const QJsonObject& lostKeys, const QJsonObject& task);
    void _requestForsendCloudTeachResource();
    // The publication's answer was lost: the school is asked at once whether it holds the task.
    static void publicationLost(const QPointer<ZVSendAccessoryViewController>& self, const QString& draft, const QJsonObject& keys);
    // The school holds `task`: the teacher is told `told` and the composer goes back. With the
    // composer gone (or under another screen), the window tells of the task as the earlier one.
    static void published(const QPointer<ZVSendAccessoryViewController>& self, const QString& told, const QJsonObject& task);

    ZVSendAccessoryHandOff m_handOff;
    // The draft of the run under way (ZVTaskPublication::draftOf): the teacher's, for the lesson
    // and the type, whichever classes it publishes to; and the classes it publishes to.
    QString m_runDraft;
    QJsonArray m_runClasses;
    // The task the school was found to hold for some of the classes ticked, the teacher told so:
    // the next 发布 of the same task goes to the other classes only.
    std::optional<ZVTaskPublication::Earlier> m_heldEarlier;
    // The form.
    QString m_contentStr = QStringLiteral("");
    QString m_englishWords = QStringLiteral("");
    QString m_workTypeStr = QStringLiteral("1");
    QString m_publishTimeStr = QStringLiteral("0");
    QString m_requireCommitTimeStr = QStringLiteral("1");
    QString m_requireCommitTypeStr = QStringLiteral("");
    QString m_needArchiveStr = QStringLiteral("0");
    QJsonArray m_classArray;
    QList<ui::IndexPath> m_arrayForIndexPathOfSelectData;
    QStringList m_arrayForSelectSection;
    QList<std::shared_ptr<ZVFileModel>> m_audioContentArray;
    bool m_hasAudio = false;
    QDateTime m_date;
    // The publication's working lists.
    QJsonArray m_resourceArray;
    QList<std::shared_ptr<ZVFileModel>> m_uploadFiles;
    QJsonArray m_uploadFilesForAudio;
    QJsonArray m_uploadFilesForLocalResource;
    QJsonObject m_audioContentDic;
    // From "发布" until the run ends (published, or back to the form after a failure).
    bool m_publishing = false;

    ui::ScrollView* m_mainScrollView = nullptr;
    ui::View* m_mainView = nullptr;
    ui::View* m_classView = nullptr;
    ui::Label* m_classNumLabel = nullptr;
    ui::View* m_homeworkDescribeView = nullptr;
    ui::TextView* m_describeTextView = nullptr;
    ui::View* m_placeholderView = nullptr;
    ui::Label* m_placeholderLabel = nullptr;
    ui::Button* m_recordButton = nullptr;
    ui::View* m_recordView = nullptr;
    ui::Label* m_recordTimeLabel = nullptr;
    ui::Button* m_deleteRecordButton = nullptr;
    ui::View* m_sendHomeworkTypeView = nullptr;
    ui::Button* m_voiceButton = nullptr;
    ui::Button* m_photoButton = nullptr;
    ui::Button* m_videoButton = nullptr;
    ui::View* m_sendHomeworkTimeView = nullptr;
    ui::Button* m_oneDayButton = nullptr;
    ui::Button* m_threeDayButton = nullptr;
    ui::Button* m_fiveDayButton = nullptr;
    ui::Button* m_selectDateButton = nullptr;
    ui::Label* m_sendHomeworkDate = nullptr;
    ui::View* m_selectAccessoryView = nullptr;
    ui::Label* m_selectAccessoryNum = nullptr;
    ui::View* m_tongueView = nullptr;
    ui::TextView* m_wordTextView = nullptr;
    ui::View* m_wordPlaceholderView = nullptr;
    ui::Label* m_wordNumLabel = nullptr;
    ui::View* m_noticeView = nullptr;
    ui::Strong<ui::View> m_inputNoticeView;
    QPointer<ZVKeyPickerBottomView> m_datePicker;
    QPointer<XFUploadRequestView> m_requestView;
};
