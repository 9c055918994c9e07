#pragma once
#include "ViewController.h"

#include <QList>

class ZVsendObjectView;
namespace ui {
class ScrollView;
}

// "发布通知": the three kinds of receivers of a notification (students, parents, colleagues) as
// tiles; each opens a new composer for its kind. Reached from the drawer's "发通知".
class ZVSendCharacterViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVSendCharacterViewController();

    // The tiles in the order students, parents, colleagues.
    const QList<ZVsendObjectView*>& tiles() const { return m_tiles; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void studentClick();
    void parentsClick();
    void colleagueClick();

private:
    void openComposer(const QString& titleNotification, const QString& type, bool animated);

    ui::ScrollView* m_scrollView = nullptr;
    QList<ZVsendObjectView*> m_tiles;
};
