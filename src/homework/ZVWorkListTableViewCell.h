#pragma once
#include "TableViewCell.h"
#include "ZVImageShowView.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QList>
#include <array>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZVAuidoPlayView;
class ZVWork;
class ZVWorkFrames;
class ZVWorkInfoView;

// The row with which every homework list shows a homework or teaching task: publisher and
// time, description, English words, voice note, six information chips, the attachments of
// courseware and blackboard tasks, and the action buttons of the viewer's role. Every frame
// and the row height come from the task's layout record; taps go to the list as event codes.
class ZVWorkListTableViewCell : public ui::TableViewCell, private ZVImageShowViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVWorkListTableViewCell";
    static ZVWorkListTableViewCell* createInstance();
    // The title colour of a live action on the orange button background (快速批改, 检查作业,
    // 批改全部 …): dark enough to read as text on it, where a grey reads as switched off.
    static QColor actionTitleColor();
    ZVWorkListTableViewCell();

    ZVWorkListTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVWorkListTableViewCellDelegate* delegate) { m_delegate = delegate; }

    // The task's role, scene and frames must be set.
    void configWithWork(const std::shared_ptr<ZVWork>& work);
    // Stops showing playback before the cell shows another row.
    void resetAudioView();

    ui::View* seperateView() const { return m_seperateView; }
    ZVWorkInfoView* workInfoView() const { return m_workInfoView; }
    ZVAuidoPlayView* audioView() const { return m_audioView; }
    // Chips 0 to 5: left column topicNum, subject, type; right column stuPartedIn, section, grade.
    const std::array<ui::Button*, 6>& workDetails() const { return m_chips; }
    ui::Button* topicNum() const { return m_chips[0]; }
    ui::Button* subject() const { return m_chips[1]; }
    ui::Button* type() const { return m_chips[2]; }
    ui::Button* stuPartedIn() const { return m_chips[3]; }
    ui::Button* section() const { return m_chips[4]; }
    ui::Button* grade() const { return m_chips[5]; }
    ui::View* buttonsBack() const { return m_buttonsBack; }
    ui::Label* stuNum() const { return m_stuNum; }
    ZVImageShowView* imageShowView() const { return m_imageShowView; }
    ui::ImageView* dashLine() const { return m_dashLine; }
    ui::Button* fastCheck() const { return m_fastCheck; }
    ui::Button* checkWork() const { return m_checkWork; }
    ui::Button* startLearn() const { return m_startLearn; }
    ui::Button* checkDetail() const { return m_checkDetail; }

    void layoutSubviews() override;

private:
    void didSelectImageWithIndex(ZVImageShowView* imageShowView, qint64 index) override;
    ui::Button* makeActionButton(int tag, const QString& title, const QColor& color);
    void onButton(ui::Button* sender);
    void placeChip(int chip, double y) { m_chipY[chip] = y; }

    ZVWorkListTableViewCellDelegate* m_delegate = nullptr;
    ui::View* m_seperateView = nullptr;
    ZVWorkInfoView* m_workInfoView = nullptr;
    ZVAuidoPlayView* m_audioView = nullptr;
    std::array<ui::Button*, 6> m_chips{};
    ui::View* m_buttonsBack = nullptr;
    ui::Label* m_stuNum = nullptr;
    ZVImageShowView* m_imageShowView = nullptr;
    ui::ImageView* m_dashLine = nullptr;
    ui::Button* m_fastCheck = nullptr;
    ui::Button* m_checkWork = nullptr;
    ui::Button* m_startLearn = nullptr;
    ui::Button* m_checkDetail = nullptr;

    // What the last configuration decided; frames follow from it at layout time.
    std::shared_ptr<ZVWorkFrames> m_frames;
    std::array<double, 6> m_chipY{};
    double m_audioGap = 17;
    double m_chipGap = 17;
    bool m_fastCheckPlaced = false;
    bool m_checkWorkPlaced = false;
    bool m_startLearnPlaced = false;
    bool m_checkDetailPlaced = false;
};
