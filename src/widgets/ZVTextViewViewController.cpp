/*
 * Builds the editing screen: a white text field, a counter label under its right edge and a 保存
 * button in the title bar. Each text change refreshes the counter, and a tap outside ends editing.
 * `save` checks the length and then hands the text to the save block, waiting for its answer, or
 * else to the result block, going back at once.
 */
#include "ZVTextViewViewController.h"

#include "BarButtonItem.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ZVCommonFunctions.h"
#include "ZVHUD.h"

#include <QPointer>

ZVTextViewViewController::ZVTextViewViewController()
{
    ui::View* v = view();
    const double w = v->bounds().width();
    v->setBackgroundColor(ui::colorFromRGB(246, 246, 246));
    setEdgesForExtendedLayout(ui::RectEdge::None);

    m_textView = new ui::TextView({10, 10, w - 20, 120});
    m_textView->setBackgroundColor(ui::colors::white());
    m_textView->setFont(ui::Font::systemFont(15));
    m_textView->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_textView->setDelegate(this);
    v->addSubview(m_textView);

    // Observes only this field's change notifications; the lambda captures `this`, so the
    // destructor removes the observer.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::TextView::TextDidChangeNotification, [this](const platform::Notification&) { textChanged(); },
        m_textView);

    m_tipLabel = new ui::Label({w - 80, m_textView->frame().maxY() + 5, 70, 20});
    m_tipLabel->setTextAlignment(ui::TextAlignment::Right);
    m_tipLabel->setFont(ui::Font::systemFont(12));
    m_tipLabel->setTextColor(ui::colors::lightGray());
    m_tipLabel->setText(QString::number(maxLength));
    v->addSubview(m_tipLabel);

    navigationItem()->setRightBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("保存"), ui::BarButtonItem::Style::Plain, [this] { save(); }));
}

ZVTextViewViewController::~ZVTextViewViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool ZVTextViewViewController::touchesBegan(ui::Point)
{
    view()->endEditing(true);
    return true;
}

void ZVTextViewViewController::textChanged()
{
    // A count of 120 shows "120/100" in red and 80 shows "80/100" in grey; an empty field shows
    // just the limit.
    const qsizetype n = m_textView->text().size();
    if (n > 0) {
        m_tipLabel->setText(QStringLiteral("%1/%2").arg(n).arg(maxLength));
        m_tipLabel->setTextColor(n <= maxLength ? ZVColorFromHexString(QStringLiteral("#999999")) : ui::colors::red());
    } else {
        m_tipLabel->setText(QString::number(maxLength));
    }
}

void ZVTextViewViewController::save()
{
    const QString text = m_textView->text();
    // The limit is checked before either block runs, so neither ever receives over-long text.
    if (text.size() > maxLength) {
        ZVHUD::showError(QStringLiteral("文字长度不能超过100"), view());
        return;
    }
    if (m_saveBlock && !text.isEmpty()) {
        // A second 保存 before `done` comes back is ignored.
        if (m_saving)
            return;
        m_saving = true;
        // `done` may come after the screen is gone; the guard turns it into a no-op then.
        QPointer<ZVTextViewViewController> self(this);
        m_saveBlock(text, [self](bool saved) {
            if (!self)
                return;
            self->m_saving = false;
            ui::NavigationController* nav = self->navigationController();
            // Pops only while this screen is still on top, so a late answer never pops a screen
            // the user moved on to.
            if (saved && nav && nav->topViewController() == self)
                nav->popViewControllerAnimated(true);
        });
        return;
    }
    // With no result block, or with empty text, nothing happens and the screen stays.
    if (!m_resustBlock || text.isEmpty())
        return;
    // The block may let go of this screen; keep it for the pop.
    ui::Strong<ui::ViewController> keep(this);
    m_resustBlock(text);
    if (ui::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
