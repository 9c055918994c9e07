#pragma once
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// What the demo data addresses, read from the seed files: every file, picture, sound, video and
// page address a handler hands out, with the text to speak or draw for it. Walking the seed
// (rather than listing names here) keeps the media in step when the seed's ids change.
struct DemoMediaItem {
    enum Kind { Speech, Picture, Video, Page, Document };
    Kind kind = Picture;
    QString path;     // relative to the served folder, e.g. "files/english/cat.mp3"
    QString text;     // what is spoken (sounds and videos) or written (pictures and pages)
    QString caption;  // a short title (pictures, videos, pages)
    QSize size;       // pictures: the size the record asks for; none: the picture's kind decides
    int rank = 0;     // how specific the text is; a later reference with a higher rank wins
    // A synchronous-classroom game (its tile picture and its page): text is what to do, words
    // the game's words ([English, Chinese]), each with a picture at files/words/<word>.png.
    bool game = false;
    QList<QStringList> words;
    // A document (a courseware, a worksheet, a PDF): the lesson it teaches, where it belongs (a
    // lesson's book and unit, a homework's unit) and its points: the lesson's words or sums
    // (sums is set), or the questions of the homework it comes with.
    QString lesson;
    QString subtitle;
    QStringList points;
    bool sums = false;
};

// A lesson of a textbook, as the seed gives it: its words, or its sums for a maths lesson.
struct DemoLesson {
    QString id;
    QString name;
    QString subtitle;  // the book and the unit
    QStringList points;
    bool sums = false;
};

class DemoMediaPlan {
public:
    // Walks every *.json file directly in the data folder. Addresses already served by a file
    // under data/static are left out: the hand-made files stay.
    static DemoMediaPlan fromSeed(const QString& dataDir);

    QList<DemoMediaItem> items() const { return m_items.values(); }
    // "files/..." or "pages/..." for a seed text that is an address (with or without the
    // "{file}/" host marker), else a null text.
    static QString addressOf(const QString& value);
    static DemoMediaItem::Kind kindOf(const QString& path);
    // espeak-ng's voice for the text: Mandarin when it holds any Chinese, else English.
    static QString voiceFor(const QString& text);
    // The file name (without ".png", in "files/words/") of a game's picture of a word: the
    // game's page names it as the plan draws it.
    static QString wordPictureName(const QString& word);

    // The lesson a document is about: a courseware of the lessons' resources, or a file named
    // as one ("<lesson> 教学课件"), as a teacher attaches it to a homework.
    static const DemoLesson* lessonNamedIn(const QString& caption, const QList<DemoLesson>& lessons);

private:
    void add(DemoMediaItem item);
    static void addGame(DemoMediaPlan& plan, const QString& path, const QList<QJsonObject>& chain);
    QMap<QString, DemoMediaItem> m_items;
};
