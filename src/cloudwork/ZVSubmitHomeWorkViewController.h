#pragma once
#include "CollectionView.h"
#include "PhotoPickerController.h"
#include "TextView.h"
#include "ViewController.h"
#include "XFUploadRequestView.h"
#include "ZVFileModel.h"
#include "ZVHandInRecord.h"
#include "ZVSoundRecordView.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <memory>

#include "Button.h"

namespace ui {
class ScrollView;
} // namespace ui

class ZVAudioPlayController;
class ZVUpdateVoiceView;
class ZVWorkTextView;

// "交作业" of an ordinary homework: the answer text and, as the homework's answer-form mask
// allows, photos, one recording and one video. "提交" checks that what the mask asks for is
// there, uploads the media block by block and hands the answer in.
//
// The opener sets the keys before the push, with the setters or by property name.
class ZVSubmitHomeWorkViewController : public ui::ViewController,
                                      public ui::TextViewDelegate,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegate,
                                      public ZVSoundRecordViewDelegate,
                                      public ui::PhotoPickerControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(QString workId READ workId WRITE setWorkId)
    Q_PROPERTY(QString workType READ workType WRITE setWorkType)
    Q_PROPERTY(QString viewType READ viewType WRITE setViewType)
    Q_PROPERTY(QString challengeId READ challengeId WRITE setChallengeId)
public:
    ZVSubmitHomeWorkViewController();
    ~ZVSubmitHomeWorkViewController() override;

    QString workId() const { return m_workId; }
    void setWorkId(const QString& workId) { m_workId = workId; }
    QString workType() const { return m_workType; }
    void setWorkType(const QString& workType) { m_workType = workType; }
    // The answer-form mask: photo 1, voice 2, video 4; "0" asks for the text only.
    QString viewType() const { return m_viewType; }
    void setViewType(const QString& viewType) { m_viewType = viewType; }
    QString challengeId() const { return m_challengeId; }
    void setChallengeId(const QString& challengeId) { m_challengeId = challengeId; }

    void viewDidLoad() override;

    // What the screen shows and holds, for its tests.
    ui::ScrollView* scrollerView() const { return m_scrollerView; }
    ZVWorkTextView* textView() const { return m_textView; }
    ui::View* captionView() const { return m_captionView; }
    ZVUpdateVoiceView* voiceView() const { return m_voiceView; }
    ui::View* mediaView() const { return m_mediaView; }
    ui::CollectionView* myCollectionView() const { return m_collectionView; }
    ui::Button* submitButton() const { return m_submitButton; }
    const QList<std::shared_ptr<ZVFileModel>>& photoArr() const { return m_photoArr; }
    const QList<std::shared_ptr<ZVFileModel>>& videoArr() const { return m_videoArr; }
    std::shared_ptr<ZVFileModel> soundModel() const { return m_soundModel; }
    ZVAudioPlayController* audioPlay() const { return m_audioPlay; }
    ui::Button* soundDeleteButton() const { return m_soundDeleteButton; }
    const QJsonArray& uploadFiles() const { return m_uploadFiles; }
    XFUploadRequestView* requestView();
    // While a hand-in is on its way; "提交" does nothing then.
    bool isSubmitting() const { return m_submitting; }

    // The largest photo count the mask allows, add tile included (0: no limit).
    static int photoLimitForMask(const QString& viewType);
    // What a score booster's answer without its challenge says instead of being handed in.
    static QString noChallengeText();

    // The items of an answer form.
    enum AnswerItem : unsigned { AnswerText = 1, AnswerVideo = 2, AnswerRecording = 4, AnswerPhoto = 8 };
    // The refusal "提交" shows for a form of this mask holding the items `present` (a set of
    // AnswerItem): it names every item the mask asks for that is missing, so that a form with a
    // photo and no text asks for the text only. Empty when nothing is missing; null when the
    // mask is none the form knows ("提交" then does nothing).
    static QString missingMessage(const QString& viewType, unsigned present);

    void rightClick();
    void voiceClick();
    void drawSound();
    void closeSoundClick();
    void closeClick2(ui::Button* button);
    void onTap();
    void post3();

    void completeWithInfo(ZVSoundRecordView* soundView, std::shared_ptr<ZVFileModel> info) override;
    void didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;

    void textViewDidBeginEditing(ui::TextView*) override;
    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;

    int numberOfSectionsInCollectionView(ui::CollectionView*) override { return 2; }
    int numberOfItemsInSection(ui::CollectionView*, int section) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath) override;
    ui::EdgeInsets insetForSectionAtIndex(ui::CollectionView* collectionView, int section) override;

private:
    // Takes the recording's player and its delete button off the voice area.
    void removeSoundPlayer();
    void buildForm();
    void applyMask();
    // The items the form holds now (a set of AnswerItem).
    unsigned presentItems() const;
    void upload();
    // What the form does once the hand-in is settled: it leaves when the school holds it, and
    // stays as it is for another try otherwise.
    void handedIn(ZVHandInRecord::Outcome outcome);
    // The hand-in's keys as the form holds them now, with the local files (ZVHandInRecord).
    QJsonObject handInForm() const;

    QString m_workId;
    QString m_workType;
    QString m_viewType;
    QString m_challengeId;
    ui::ScrollView* m_scrollerView = nullptr;
    ZVWorkTextView* m_textView = nullptr;
    ui::View* m_captionView = nullptr;
    ZVUpdateVoiceView* m_voiceView = nullptr;
    ui::View* m_mediaView = nullptr;
    ui::CollectionView* m_collectionView = nullptr;
    ui::Button* m_submitButton = nullptr;
    QList<std::shared_ptr<ZVFileModel>> m_photoArr;
    QList<std::shared_ptr<ZVFileModel>> m_videoArr;
    std::shared_ptr<ZVFileModel> m_soundModel;
    QString m_url;
    ZVAudioPlayController* m_audioPlay = nullptr;
    QPointer<ui::Button> m_soundDeleteButton;
    QPointer<XFUploadRequestView> m_requestView;
    QJsonArray m_uploadFiles;
    bool m_submitting = false;
};
