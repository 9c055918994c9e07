#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Small pictures that look like what a class would photograph or hand in: a blackboard, a
// notebook page, a landscape illustration, a title card. Drawn with QPainter, so no picture
// file has to live in the source tree.
class DemoPictures {
public:
    enum Style { Blackboard, Notebook, Landscape, TitleCard };
    // The style that suits a caption ("板书" is a blackboard, "插图" a landscape...).
    static Style styleFor(const QString& caption);
    // caption: the title written on it; text: the lines of a page or a board. seed varies the
    // colours and shapes so that pictures of one style differ.
    static QImage draw(Style style, QSize size, const QString& caption, const QString& text, uint seed);
};
