#pragma once
#include "Label.h"

#include <QLineF>
#include <QList>

// The 58 characters a picture code is made of: digits and letters without "l", "o", "I", "O".
extern const QString kZVCheckCodeCharacters;

// A new code of 6 characters, each drawn uniformly from the 58.
QString ZVMakeCheckCode();

// The picture code of the sign-in screen: the code's characters scattered in random colours
// over an orange ground, crossed by one random line per character. A tap draws a new code.
class ZVCheckCodeLabel : public ui::Label {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    explicit ZVCheckCodeLabel(const ui::Rect& frame = {});

    // The code drawn now.
    QString code() const { return m_code; }
    void selfClick();
    // A new code at the next drawing pass (the code shown stays until then).
    void setNeedsDisplay();
    // Draws a new code at once.
    void drawRect();

    void draw(QPainter& painter, const ui::Rect& rect) override;

private:
    struct Line {
        QLineF line;
        QColor color;
    };
    QString m_code;
    QList<Line> m_lines;
    bool m_pending = false;
};
