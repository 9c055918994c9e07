#pragma once
#include "DemoMediaPlan.h"

#include <QImage>
#include <QString>

// The documents of the demo, as a teacher's computer would have made them: a lesson's courseware
// as a presentation, a homework's worksheet as a word-processing document, a page to print as a
// PDF. The Office files are Office Open XML (a zip of XML parts, written with minizip); the PDF
// is drawn with Qt's PDF writer. Each writes the file and answers an error text, empty when done.
namespace DemoDocuments {

// 3 to 6 slides: the lesson's title, its words or sums, the picture, an exercise and the
// homework; a homework's file without a lesson has its questions for words.
QString writePresentation(const DemoMediaItem& item, const QImage& picture, const QString& path);
// A worksheet: the title, a line for the class and the name, the task and its questions, each
// with lines to write on.
QString writeWordDocument(const DemoMediaItem& item, const QString& path);
// One A4 page: the title, the task, its questions and the picture.
QString writePdf(const DemoMediaItem& item, const QImage& picture, const QString& path);

// What a presentation's second slide calls its points: a maths lesson's sums are "算一算", an
// English lesson's "读一读", a science lesson's "关键词", another lesson's "生字词", a homework's
// "题目".
QString pointsHeading(const DemoMediaItem& item);
// A sum as an exercise: what follows its "=" left for the child to fill in.
QString asExercise(const QString& sum);

} // namespace DemoDocuments
