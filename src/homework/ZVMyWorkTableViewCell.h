#pragma once
#include "TableViewCell.h"
#include "ZVMyWorkTableViewCellDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZVAuidoPlayView;
class ZVImageShowView;
class ZVWorkDetailModel;

// The answer a student handed in, in the homework detail: finish time, the answer text
// (folded to 40 points when taller), the best score of a spoken-English answer, the badge of a
// score booster, the recording, the photos and videos, and the teacher's grade. Heights come
// from the record's ZVMyWorkFrames.
class ZVMyWorkTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "MyWorkTableViewCell";
    static ZVMyWorkTableViewCell* createInstance();
    ZVMyWorkTableViewCell();

    ZVMyWorkTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVMyWorkTableViewCellDelegate* delegate) { m_delegate = delegate; }

    // The record's myWorkframes must be set.
    void configWithWork(const ZVWorkDetailModel& work);
    void resetAudioView();

    ZVAuidoPlayView* audioView();
    // Its tag is 1; it reports taps to its own delegate, the detail screen.
    ZVImageShowView* imageShowView();

    ui::View* firstPartView() const { return m_firstPartView; }
    double firstPartViewHeight() const { return m_firstPartViewHeight; }
    ui::Label* finishTimeLabel() const { return m_finishTimeLabel; }
    ui::View* bestScoreView() const { return m_bestScoreView; }
    ui::Label* bestScoreLabel() const { return m_bestScoreLabel; }
    ui::Label* answerContentLabel() const { return m_answerContentLabel; }
    double answerContentHeight() const { return m_answerContentHeight; }
    ui::Button* flodButton() const { return m_flodButton; }
    ui::View* secondPartView() const { return m_secondPartView; }
    ui::ImageView* challengeLogo() const { return m_challengeLogo; }
    ui::Label* levelLabel() const { return m_levelLabel; }
    ui::Label* resultLabel() const { return m_resultLabel; }
    ui::View* scoreView() const { return m_scoreView; }
    ui::Label* scoreLabel() const { return m_scoreLabel; }

    void layoutSubviews() override;

private:
    void onButton(ui::Button* sender);

    ZVMyWorkTableViewCellDelegate* m_delegate = nullptr;
    ui::View* m_firstPartView = nullptr;
    ui::Label* m_finishTimeLabel = nullptr;
    ui::View* m_bestScoreView = nullptr;
    ui::Label* m_bestScoreLabel = nullptr;
    ui::Label* m_answerContentLabel = nullptr;
    ui::Button* m_flodButton = nullptr;
    ui::View* m_secondPartView = nullptr;
    ui::ImageView* m_challengeLogo = nullptr;
    ui::Label* m_levelLabel = nullptr;
    ui::Label* m_resultLabel = nullptr;
    ui::View* m_scoreView = nullptr;
    ui::Label* m_scoreLabel = nullptr;
    ZVAuidoPlayView* m_audioView = nullptr;
    ZVImageShowView* m_imageShowView = nullptr;

    double m_firstPartViewHeight = 58;
    double m_answerContentHeight = 0;
    double m_audioTop = 10;    // below the top part, as the row's frames place them
    double m_imagesTop = 10;
    double m_gridHeight = 0;
};
