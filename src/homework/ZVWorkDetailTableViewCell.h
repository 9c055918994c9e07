#pragma once
#include "RefCounted.h"
#include "TableViewCell.h"
#include "ZVImageShowView.h"
#include "ZVWorkDetailTableViewCellDelegate.h"
#include "ZVWorkInfoViewDelegate.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZVAuidoPlayView;
class ZVCmtController;
class ZVCommitFrames;
class ZVCommituser;
class ZVRaiseScoreView;
class ZVSyncClassController;
class ZVWorkInfoView;

// One student's answer as a row: picture, name and hand-in time, the answer text, the
// recording, the badge of a score booster, the game scores of a synchronous classroom, the
// attachments, the grade, the spoken-English score, praise and comment buttons and the
// comments. Every height comes from the answer's ZVCommitFrames; taps go to the owner as
// event codes and the cell never asks the server anything.
class ZVWorkDetailTableViewCell : public ui::TableViewCell, private ZVImageShowViewDelegate, private ZVWorkInfoViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVWorkDetailTableViewCell";
    static ZVWorkDetailTableViewCell* createInstance();
    ZVWorkDetailTableViewCell();
    ~ZVWorkDetailTableViewCell() override;

    ZVWorkDetailTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVWorkDetailTableViewCellDelegate* delegate) { m_delegate = delegate; }

    // The answer's role, scene and frames must be set.
    void configWithWork(const std::shared_ptr<ZVCommituser>& work);
    void resetAudioView();

    ZVAuidoPlayView* audioView() const { return m_audioView; }
    ZVImageShowView* imageShowView() const { return m_imageShowView; }
    ui::View* seperateView() const { return m_seperateView; }
    ui::Label* titleLable() const { return m_titleLable; }
    ZVWorkInfoView* workInfoView() const { return m_workInfoView; }
    ZVRaiseScoreView* raiseScoreView() const { return m_raiseScoreView; }
    ZVSyncClassController* syncClassController() const { return m_syncClassController; }
    ui::Label* leftScoreLable() const { return m_leftScoreLable; }
    ui::Button* upButton() const { return m_upButton; }
    ui::Button* cmtButton() const { return m_cmtButton; }
    ZVCmtController* cmtController() const { return m_cmtController; }

    void layoutSubviews() override;

private:
    void didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index) override;
    void didSelectScoreWithIndex(ZVWorkInfoView* infoView, qint64 index) override;
    void onButton(ui::Button* sender);
    // Opens or closes the grade panel without telling the owner.
    void setScoreExpand(bool expand);

    ZVWorkDetailTableViewCellDelegate* m_delegate = nullptr;
    ui::View* m_seperateView = nullptr;
    ui::Label* m_titleLable = nullptr;
    ZVWorkInfoView* m_workInfoView = nullptr;
    ZVAuidoPlayView* m_audioView = nullptr;
    ZVRaiseScoreView* m_raiseScoreView = nullptr;
    ZVSyncClassController* m_syncClassController = nullptr;
    ZVImageShowView* m_imageShowView = nullptr;
    ui::Label* m_leftScoreLable = nullptr;
    ui::Button* m_upButton = nullptr;
    ui::Button* m_cmtButton = nullptr;
    ZVCmtController* m_cmtController = nullptr;

    // What the last configuration decided; the frames follow at layout time.
    std::shared_ptr<ZVCommitFrames> m_frames;
    bool m_placeComments = false;
    double m_gridHeight = 0;
};
