#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Small pictures that look like what a class would photograph or hand in: a blackboard, a
// notebook page, a composition on squared paper, a landscape illustration, a title card, a
// textbook cover, a class at work, a screen of a learning app. Drawn with QPainter, so no
// picture file has to live in the source tree.
class DemoPictures {
public:
    // GameTile: a synchronous-classroom game as its small tile shows it, its name over a
    // drawing of the game (text: its words, space-separated); WordPicture: what a word names.
    enum Style { Blackboard, Notebook, Landscape, TitleCard, Composition, Cover, Classroom, Screenshot, GameTile, WordPicture };
    // The style that suits a picture: by its folder (files/covers, files/classes, files/screens,
    // files/words, pages), else by its caption ("板书" is a blackboard, "作文" a composition, "插图" a
    // landscape...).
    static Style styleFor(const QString& path, const QString& caption);
    // The size a style is drawn at when the record asks for none: the shape it is shown in.
    static QSize sizeFor(Style style, QSize asked);
    // caption: the title written on it; text: the lines of a page or a board. seed varies the
    // colours and shapes so that pictures of one style differ.
    static QImage draw(Style style, QSize size, const QString& caption, const QString& text, uint seed);
};
