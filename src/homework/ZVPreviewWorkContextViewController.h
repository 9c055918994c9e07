#pragma once
#include "ViewController.h"

class ZVFinishDetailView;
class ZVNotSubmitView2;

// The earlier layout of the completion screen: the progress panel over the not-submitted bar,
// with sample texts. Nothing opens it; it stays for the layout it keeps.
class ZVPreviewWorkContextViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVPreviewWorkContextViewController();
    void viewDidLoad() override;

    ZVFinishDetailView* finishView() const { return m_finishView; }
    ZVNotSubmitView2* notSubmitView() const { return m_notSubmitView; }

private:
    ZVFinishDetailView* m_finishView = nullptr;
    ZVNotSubmitView2* m_notSubmitView = nullptr;
};
