/*
 * Builds the overlay on the first showOn and reuses it afterwards: a screen-sized dimmed layer, a
 * white square panel holding the select controller's table under a titled header, and a close
 * button. The layer's tap and the button both call hide(), which only detaches the layer, so the
 * next showOn just reloads the names and adds it again.
 */
#include "ZVSentClassesOverlay.h"

#include "Button.h"
#include "Color.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "Label.h"
#include "Screen.h"
#include "TableView.h"
#include "ZVSelectController.h"

ZVSentClassesOverlay::ZVSentClassesOverlay(QObject* parent) : QObject(parent) {}

ZVSentClassesOverlay::~ZVSentClassesOverlay()
{
    // The layer may outlive its owner in the host's view; its taps must not reach here.
    hide();
}

void ZVSentClassesOverlay::build()
{
    const ui::Size screen = ui::Screen::mainScreen().size();
    // The panel is S square with 20 on each side, e.g. a 375-wide screen gives S = 335.
    const double S = screen.width - 40;
    m_view = new ui::View(ui::Rect(0, 0, screen.width, screen.height));
    m_view->setBackgroundColor(QColor(0, 0, 0, 128));
    m_view->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { hide(); }));

    auto* panel = new ui::View(ui::Rect(20, 100, S, S));
    panel->setBackgroundColor(ui::colors::white());
    panel->setCornerRadius(10);
    m_view->addSubview(panel);

    m_selectController = new ZVSelectController(this);
    ui::TableView* list = m_selectController->view();
    list->setFrame({5, 5, S - 10, S - 10});
    list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto* head = new ui::View(ui::Rect(0, 0, S, 40.5));
    auto* title = new ui::Label(ui::Rect(0, 0, S, 40));
    title->setText(QStringLiteral("查看发送的班级"));
    title->setTextAlignment(ui::TextAlignment::Center);
    head->addSubview(title);
    auto* rule = new ui::View(ui::Rect(0, 40, S, 0.5));
    rule->setBackgroundColor(ui::colors::lightGray());
    head->addSubview(rule);
    list->setTableHeaderView(head);
    panel->addSubview(list);

    // A 100×100 button shifted back by 50 is centred on the panel's top-left corner at (20, 100).
    auto* close = new ui::Button(ui::Rect(20 - 50, 100 - 50, 100, 100), ui::Button::Type::Custom);
    close->setImage(ui::Image::named(QStringLiteral("button_close")));
    close->addTarget([this] { hide(); }, ui::ControlEvent::TouchUpInside, this);
    m_view->addSubview(close);
}

void ZVSentClassesOverlay::showOn(ui::View* host, const QStringList& classNames)
{
    if (!m_view)
        build();
    m_selectController->reloadDatas(classNames);
    // Built at screen size but resized to the host on each show; the panel keeps its fixed place
    // inside it.
    m_view->setFrame(host->bounds());
    host->addSubview(m_view);
}

void ZVSentClassesOverlay::hide()
{
    if (m_view)
        m_view->removeFromSuperview();
}
