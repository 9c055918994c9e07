#pragma once
#include "ViewController.h"

#include <functional>

namespace ui {

class Button;

// One button of an alert or action sheet.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void()> handler;
    bool enabled = true;
    static AlertAction action(const QString& title, Style style, std::function<void()> handler = {})
    {
        return {title, style, std::move(handler), true};
    }
};

// An alert box in the middle of the screen or an action sheet at its bottom, shown by
// presenting it. A tap on a button takes the alert away, then runs that button's handler.
// Two buttons of an alert sit side by side (a cancel button on the left); more are stacked,
// a cancel button last. A tap beside an action sheet counts as its cancel button.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };
    AlertController(const QString& title, const QString& message, Style style);
    static AlertController* alertControllerWithTitle(const QString& title, const QString& message, Style style)
    {
        return new AlertController(title, message, style);
    }

    void addAction(const AlertAction& action);
    const QList<AlertAction>& actions() const { return m_actions; }
    QString message() const { return m_message; }
    void setMessage(const QString& m) { m_message = m; }
    Style preferredStyle() const { return m_style; }
    // The button that shows the action with that title (nullptr when there is none).
    Button* buttonForAction(const QString& title);
    // Runs an action as its button would (tests prefer tapping the button).
    bool tapAction(const QString& title);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void build();
    void run(int index);
    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    View* m_box = nullptr;
    View* m_cancelBox = nullptr;
    QList<QPair<Button*, int>> m_buttons;
    Size m_laidOut;
    bool m_built = false;
    bool m_done = false;
};

} // namespace ui
