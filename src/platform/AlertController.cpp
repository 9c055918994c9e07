/*
 * Builds an alert or action sheet out of plain views: a dimmed full-screen view holds a rounded
 * box of header labels and buttons, and a sheet gets a separate cancel box beneath it. build makes
 * a fresh box and then calls viewDidLayoutSubviews, which fills that box for the current bounds.
 * Each button remembers its action's index, and run dismisses the controller once before calling
 * that action's handler. Adding an action after the first build rebuilds everything.
 */
#include "AlertController.h"

#include "Button.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Label.h"

namespace ui {

namespace {
const QColor kBlue(0, 122, 255);
const QColor kRed(255, 59, 48);
const QColor kLine(0, 0, 0, 40);
// The groups are solid: a phone frosts them so much that nothing of the page reads through, and
// a light veil of colour here let the page's buttons and their words show through the rows.
const QColor kGroup(255, 255, 255);

class Hairline : public View {
public:
    using View::View;
};
} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : m_message(message), m_style(style)
{
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(const AlertAction& action)
{
    m_actions.append(action);
    if (m_built)
        build();
}

void AlertController::loadView()
{
    auto* v = new View();
    v->setBackgroundColor(QColor(0, 0, 0, 102));
    setView(v);
    if (m_style == Style::ActionSheet) {
        // A tap on the veil runs the first Cancel action. Taps inside the box or the cancel box
        // are ignored, and a sheet with no Cancel action ignores every tap.
        auto* tap = new TapGestureRecognizer([this](GestureRecognizer* g) {
            // Only a tap on the veil itself, not on the sheet.
            const Point p = g->locationInView(view());
            const bool onBox = (m_box && m_box->frame().contains(p)) || (m_cancelBox && m_cancelBox->frame().contains(p));
            if (onBox)
                return;
            for (int i = 0; i < m_actions.size(); ++i)
                if (m_actions[i].style == AlertAction::Style::Cancel) {
                    run(i);
                    return;
                }
        });
        v->addGestureRecognizer(tap);
    }
}

void AlertController::viewWillAppear(bool)
{
    if (!m_built)
        build();
}

Button* AlertController::buttonForAction(const QString& title)
{
    // view() is touched before building, because build adds the box to view().
    view();
    if (!m_built)
        build();
    // m_buttons pairs each button with its action index. When titles repeat, the first matching
    // button is returned.
    for (const auto& [b, i] : m_buttons)
        if (m_actions[i].title == title)
            return b;
    return nullptr;
}

bool AlertController::tapAction(const QString& title)
{
    // Disabled actions are skipped. With duplicate titles, the first enabled action runs.
    for (int i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].title == title && m_actions[i].enabled) {
            run(i);
            return true;
        }
    return false;
}

void AlertController::run(int index)
{
    // m_done turns a second tap, or a tap during dismissal, into a no-op, so at most one handler
    // ever runs.
    if (m_done)
        return;
    m_done = true;
    // keep holds the controller through the dismissal. The handler is copied out first, so the
    // completion needs nothing from m_actions.
    Strong<ViewController> keep(this);
    const auto handler = m_actions[index].handler;
    dismissViewControllerAnimated(false, [handler] {
        if (handler)
            handler();
    });
}

void AlertController::build()
{
    m_built = true;
    if (m_box)
        m_box->removeFromSuperview();
    if (m_cancelBox)
        m_cancelBox->removeFromSuperview();
    // Clearing m_buttons and resetting m_laidOut makes the layout call below run whatever the
    // size.
    m_box = m_cancelBox = nullptr;
    m_buttons.clear();
    m_laidOut = {};
    View* v = view();
    m_box = new View();
    m_box->setBackgroundColor(kGroup);
    m_box->setCornerRadius(13);
    m_box->setClipsToBounds(true);
    v->addSubview(m_box);
    viewDidLayoutSubviews();
}

void AlertController::viewDidLayoutSubviews()
{
    // Layout is redone only when the bounds size has changed or no button exists yet. With no
    // actions, m_buttons stays empty, so every call lays the box out again.
    if (!m_box || (m_laidOut == view()->bounds().size && !m_buttons.isEmpty()))
        return;
    m_laidOut = view()->bounds().size;
    // Rebuild the box's contents for the current size.
    for (View* sub : m_box->subviews())
        sub->removeFromSuperview();
    if (m_cancelBox) {
        m_cancelBox->removeFromSuperview();
        m_cancelBox = nullptr;
    }
    m_buttons.clear();
    const Rect b = view()->bounds();
    const bool alert = m_style == Style::Alert;
    // An alert box is a fixed 270 points wide, while a sheet spans the bounds less 8 points on
    // each side.
    const double boxW = alert ? 270 : b.width() - 16;
    const double rowH = alert ? 44 : 57;
    double y = 0;
    const bool hasHeader = !title().isEmpty() || !m_message.isEmpty();
    if (hasHeader) {
        y = alert ? 20 : 14;
        if (!title().isEmpty()) {
            auto* t = new Label({16, y, boxW - 32, 0}, m_box);
            t->setText(title());
            t->setFont(alert ? Font::boldSystemFont(17) : Font::boldSystemFont(13));
            t->setTextColor(alert ? QColor(0, 0, 0) : QColor(0x8F, 0x8F, 0x8F));
            t->setTextAlignment(TextAlignment::Center);
            t->setNumberOfLines(0);
            const Size s = t->sizeThatFits({boxW - 32, 0});
            t->setFrame({16, y, boxW - 32, s.height});
            // The header stacks with padding. For example, an alert whose title is 21 high starts
            // at 20, moves to 45 for the message, and then adds 20 below it.
            y += s.height + 4;
        }
        if (!m_message.isEmpty()) {
            auto* m = new Label({16, y, boxW - 32, 0}, m_box);
            m->setText(m_message);
            m->setFont(Font::systemFont(13));
            m->setTextColor(alert ? QColor(0, 0, 0) : QColor(0x8F, 0x8F, 0x8F));
            m->setTextAlignment(TextAlignment::Center);
            m->setNumberOfLines(0);
            const Size s = m->sizeThatFits({boxW - 32, 0});
            m->setFrame({16, y, boxW - 32, s.height});
            y += s.height;
        }
        y += alert ? 20 : 14;
    }
    QList<int> order;
    int cancel = -1;
    // Only the first Cancel action is held apart; any later Cancel actions stay in order with the
    // others.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style == AlertAction::Style::Cancel && cancel < 0)
            cancel = i;
        else
            order.append(i);
    }
    const auto makeButton = [&](View* parent, int i, const Rect& frame) {
        auto* btn = new Button(frame, Button::Type::Custom, parent);
        const AlertAction& a = m_actions[i];
        btn->setTitle(a.title);
        btn->titleLabel()->setFont(a.style == AlertAction::Style::Cancel ? Font::boldSystemFont(alert ? 17 : 20)
                                                                         : Font::systemFont(alert ? 17 : 20));
        btn->setTitleColor(a.style == AlertAction::Style::Destructive ? kRed : kBlue);
        btn->setTitleColor(QColor(0, 0, 0, 70), ControlState::Disabled);
        btn->setBackgroundImage(Image::filled(QColor(0, 0, 0, 25)), ControlState::Highlighted);
        btn->setEnabled(a.enabled);
        btn->addTarget([this, i] { run(i); });
        m_buttons.append({btn, i});
        return btn;
    };
    const auto line = [&](View* parent, const Rect& r) {
        auto* l = new Hairline(r, parent);
        l->setBackgroundColor(kLine);
    };
    // With exactly two alert actions, a Cancel action goes on the left and the other on the right.
    // Without a Cancel action they keep the order they were added in.
    if (alert && m_actions.size() == 2) {
        // Side by side: the cancel button on the left, otherwise in the order added.
        QList<int> pair = cancel >= 0 ? QList<int>{cancel, order.value(0)} : QList<int>{0, 1};
        line(m_box, {0, y, boxW, 0.5});
        makeButton(m_box, pair[0], {0, y + 0.5, boxW / 2, rowH});
        line(m_box, {boxW / 2, y + 0.5, 0.5, rowH});
        makeButton(m_box, pair[1], {boxW / 2 + 0.5, y + 0.5, boxW / 2 - 0.5, rowH});
        y += rowH + 0.5;
    } else {
        QList<int> all = order;
        if (alert && cancel >= 0)
            all.append(cancel);
        // Every row except the first row of a headerless box gets a hairline above it. For
        // example, with no header and rows 57 high, the first row sits at 0, a line at 57, and the
        // second row at 57.5.
        for (int i : all) {
            if (y > 0)
                line(m_box, {0, y, boxW, 0.5});
            makeButton(m_box, i, {0, y + (y > 0 ? 0.5 : 0), boxW, rowH});
            // The condition reads y before it grows, so only a row starting at 0 skips the
            // half-point line.
            y += rowH + (y > 0 ? 0.5 : 0);
        }
    }
    if (alert) {
        // An alert box is centred both ways and is exactly as tall as its contents.
        m_box->setFrame({(b.width() - boxW) / 2, (b.height() - y) / 2, boxW, y});
        return;
    }
    double bottom = b.height() - 8;
    // The sheet's cancel box sits 8 points above the bottom, and the main box sits 8 points above
    // that. The main box is hidden when it holds neither a header nor another action, because y
    // stays 0.
    if (cancel >= 0) {
        m_cancelBox = new View({8, bottom - rowH, boxW, rowH}, view());
        m_cancelBox->setBackgroundColor(kGroup);
        m_cancelBox->setCornerRadius(13);
        m_cancelBox->setClipsToBounds(true);
        makeButton(m_cancelBox, cancel, {0, 0, boxW, rowH});
        bottom -= rowH + 8;
    }
    m_box->setFrame({8, bottom - y, boxW, y});
    m_box->setHidden(y <= 0);
}

} // namespace ui
