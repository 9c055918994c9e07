/*
 * Shared strip of a refresh control: a centred state label and a spinner that runs only while
 * refreshing. A scroll view calls attach, which runs the subclass's attached hook and then redraws
 * from the current state. Each state change rewrites the label, starts or stops the spinner and
 * asks for a new layout.
 */
#include "RefreshComponent.h"

#include "ActivityIndicatorView.h"
#include "Dispatch.h"
#include "Font.h"
#include "Label.h"
#include "ScrollView.h"

namespace ui {

RefreshComponent::RefreshComponent(double height)
    : View({0, 0, 0, height})
{
    m_stateLabel = new Label(Rect{});
    m_stateLabel->setFont(Font::boldSystemFont(14));
    m_stateLabel->setTextColor(QColor(90, 90, 90));
    m_stateLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_stateLabel);
    m_spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
    m_spinner->setHidesWhenStopped(true);
    addSubview(m_spinner);
}

void RefreshComponent::attach(ScrollView* scrollView)
{
    m_scrollView = scrollView;
    attached();
    stateChanged();
}

void RefreshComponent::executeRefreshingCallback()
{
    // The QPointer guard skips the callback when the control is deleted before the queued call
    // runs. The state check also skips it when the refresh was already ended by then.
    QPointer<RefreshComponent> self(this);
    platform::dispatch::main([self] {
        if (self && self->m_block && self->state() == RefreshState::Refreshing)
            self->m_block();
    });
}

void RefreshComponent::stateChanged()
{
    m_stateLabel->setText(textForState(state()));
    if (state() == RefreshState::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    setNeedsLayout();
}

void RefreshComponent::layoutSubviews()
{
    m_stateLabel->setFrame({0, 0, width(), height()});
    m_spinner->setFrame(spinnerFrame());
}

Rect RefreshComponent::spinnerFrame() const
{
    // With a width of 320, the spinner sits at x 40 (160 - 100 - 20) beside the text, or at x 150
    // when the label is hidden.
    const double side = 20;
    // Beside the text, or alone in the middle when the screen hides the text.
    const double x = m_stateLabel->isHidden() ? (width() - side) / 2 : width() / 2 - 100 - side;
    return {x, (height() - side) / 2, side, side};
}

} // namespace ui
