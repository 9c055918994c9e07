/*
 * Constructs the answer box, handing frame and parent to ZVWorkTextView unchanged.
 */
#include "ZVTextView.h"

ZVTextView::ZVTextView(const ui::Rect& frame, QWidget* parent) : ZVWorkTextView(frame, parent) {}
