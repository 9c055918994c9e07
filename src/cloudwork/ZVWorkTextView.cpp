/*
 * Builds the answer box: a 16-point text view spanning the screen width less 15-point margins,
 * with a pencil-and-hint placeholder laid over its top-left corner. The box is the text view's own
 * delegate and shows or hides that placeholder as characters are typed or deleted.
 */
#include "ZVWorkTextView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

ZVWorkTextView::ZVWorkTextView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    // The width comes from the main screen, not from the given frame, so the text view is
    // screen-wide wherever the box is placed.
    const double w = ui::Screen::mainScreen().bounds().width();
    m_textView = new ui::TextView({15, 20, w - 30, 157});
    m_textView->setFont(ui::Font::systemFont(16));
    m_textView->setDelegate(this);
    addSubview(m_textView);

    // Above the text view; it takes no touches, so a tap on the hint still starts editing.
    m_placeView = new ui::View({18, 27, 180, 20});
    m_placeView->setUserInteractionEnabled(false);
    addSubview(m_placeView);
    auto* pencil = new ui::ImageView({0, 0, 22, 18});
    pencil->setImageNamed(QStringLiteral("sendGuidanceLearn_img_write"));
    m_placeView->addSubview(pencil);
    m_placeLabel = new ui::Label();
    m_placeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#c7c7cd")));
    m_placeLabel->setFrame({25, 0, 150, 20});
    m_placeView->addSubview(m_placeLabel);
}

bool ZVWorkTextView::textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text)
{
    // Any insertion hides the hint. A deletion brings it back only when it removes one character
    // at position 0 from a one-character text, e.g. text "a", start 0, length 1.
    if (!text.isEmpty())
        m_placeView->setHidden(true);
    else if (start == 0 && length == 1 && textView->text().size() == 1)
        m_placeView->setHidden(false);
    return true;
}
