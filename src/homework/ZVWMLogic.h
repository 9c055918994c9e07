#pragma once
#include "AttributedString.h"
#include "Geometry.h"
#include "Image.h"

#include <QColor>
#include <QString>

class QPainter;

// Texts and drawing shared by the homework cards.
class ZVWMLogic {
public:
    // "done/" in green followed by the total in grey: how many have handed in.
    static ui::AttributedString stringFromDoneStu(int done, int total);
    // The teacher's grade as a letter: "1" to "4" read "A" to "D"; 0 and every other value
    // none ("").
    static QString gradeLetter(const QString& score);
    // "作业得分 " followed by the grade's letter; with no grade the prefix alone.
    static ui::AttributedString stringFromScore(const QString& score);
    // A dashed rule from start to end: 2 wide, #c9d5e7, 5 on and 5 off.
    static void drawDashWithStart(QPainter& painter, ui::Point start, ui::Point end);

    // Text that takes the look of a pattern image takes the colour at the image's middle
    // (a colour here carries no pattern).
    static QColor colorWithPatternImage(const QString& imageName);

    // The grade's oval drawn at the size it is shown: the grey ring of "workmanager_image_oval"
    // without a grade, the orange of "workmanager_image_orangeOval" with one. Those pictures
    // are 10 points wide; stretched over a button they came out blurred and thick-lined.
    static ui::Image gradeOval(ui::Size size, bool graded);
};
