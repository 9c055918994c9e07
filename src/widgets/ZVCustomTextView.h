#pragma once
#include "TextView.h"

// A text view that refuses the paste command and takes every other editing command as the
// platform's text view does.
class ZVCustomTextView : public ui::TextView {
    Q_OBJECT
public:
    explicit ZVCustomTextView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
