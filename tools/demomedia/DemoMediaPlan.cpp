#include "DemoMediaPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

const QString kHostMarker = QStringLiteral("{file}/");
// In a resource's address: the lesson it is handed out for.
const QString kLessonMarker = QStringLiteral("{lessonId}");

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString().trimmed(); }

// A file name as a title: without its extension and the "{lesson} " the handlers fill in.
QString titleOf(QString fileName)
{
    fileName.remove(QStringLiteral("{lesson}"));
    const int dot = fileName.lastIndexOf(u'.');
    if (dot > 0)
        fileName.truncate(dot);
    return fileName.trimmed();
}

// "cat" for files/english/cat.mp3, "good morning" for good_morning.mp3.
QString baseTitle(const QString& path) { return QFileInfo(path).completeBaseName().replace(u'_', u' ').replace(u'-', u' '); }

// The picture size a record asks for ("1024x768" or "1024*768"), made no larger than 480 a side
// (a small one keeps its size: a tile's picture is drawn at the tile's shape); none when it
// asks for none (the picture's kind decides).
QSize sizeOf(const QJsonObject& o)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\s*[x*]\\s*(\\d+)$"));
    const auto m = re.match(text(o, "resolution"));
    if (!m.hasMatch() || m.captured(1).toInt() <= 0 || m.captured(2).toInt() <= 0)
        return {};
    const QSize asked(m.captured(1).toInt(), m.captured(2).toInt());
    return asked.width() > 480 || asked.height() > 480 ? asked.scaled(480, 480, Qt::KeepAspectRatio) : asked;
}

// The first sentence of a Chinese text, or its first clause when the sentence is long: a voice
// note says what the homework is in a few seconds. Other texts stay whole.
QString firstSentence(const QString& t)
{
    static const QRegularExpression end(QStringLiteral("[。！？；\\n]"));
    static const QRegularExpression clause(QStringLiteral("[，：]"));
    int at = t.indexOf(end);
    QString s = at > 0 ? t.left(at + 1) : t;
    if (s.size() > 24 && (at = s.indexOf(clause, 6)) > 0)
        s = s.left(at) + QStringLiteral("。");
    return s.trimmed();
}

// The nearest enclosing record's words: what a voice note or a hand-in recording says (its
// first sentence, then the English to read), what a picture of a hand-in shows (all of it).
QString recordText(const QList<QJsonObject>& chain, bool spoken)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const char* key : {"content", "context", "itemContext", "finishContent", "applyDesc"}) {
            static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
            const QString t = text(*it, key).remove(tag);
            if (t.isEmpty())
                continue;
            if (!spoken)
                return t;
            const QString english = text(*it, "englishWords");
            return english.isEmpty() ? firstSentence(t) : firstSentence(t) + u' ' + english;
        }
    }
    return {};
}

QString nearestName(const QList<QJsonObject>& chain)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const char* key : {"ekName", "bookName", "schoolName", "title", "lessonName", "unitName", "typeName", "name"})
            if (!text(*it, key).isEmpty())
                return text(*it, key);
    return {};
}

} // namespace

QString DemoMediaPlan::addressOf(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^(files|pages)/[^\\s?#{}]+\\.[A-Za-z0-9]+$"));
    const QString path = value.startsWith(kHostMarker) ? value.mid(kHostMarker.size()) : value;
    return re.match(path).hasMatch() && !path.contains(QStringLiteral("..")) ? path : QString();
}

DemoMediaItem::Kind DemoMediaPlan::kindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"mp3" || suffix == u"wav" || suffix == u"m4a" || suffix == u"amr")
        return DemoMediaItem::Speech;
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"png")
        return DemoMediaItem::Picture;
    if (suffix == u"mp4" || suffix == u"mov" || suffix == u"m4v")
        return DemoMediaItem::Video;
    if (suffix == u"html" || suffix == u"htm")
        return DemoMediaItem::Page;
    return DemoMediaItem::Document;
}

QString DemoMediaPlan::voiceFor(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return QStringLiteral("cmn");
    return QStringLiteral("en-us");
}

QString DemoMediaPlan::wordPictureName(const QString& word)
{
    return word.toLower().replace(u' ', u'_');
}

void DemoMediaPlan::add(DemoMediaItem item)
{
    auto it = m_items.find(item.path);
    if (it == m_items.end() || item.rank > it->rank)
        m_items.insert(item.path, item);
}

namespace {

// One address found in a record (the last of the chain).
DemoMediaItem itemFor(const QString& path, const QList<QJsonObject>& chain)
{
    const QJsonObject& self = chain.last();
    DemoMediaItem item;
    item.path = path;
    item.kind = DemoMediaPlan::kindOf(path);
    item.size = sizeOf(self);
    const QString fileTitle = titleOf(text(self, "fileName"));
    const QString words = recordText(chain, item.kind == DemoMediaItem::Speech);
    if (item.kind == DemoMediaItem::Speech) {
        if (!text(self, "enWord").isEmpty()) {
            item.text = text(self, "enWord");
            item.rank = 3;
        } else if (!words.isEmpty()) {
            item.text = words;
            item.rank = 2;
        } else if (!fileTitle.isEmpty()) {
            item.text = fileTitle;
            item.rank = 1;
        } else {
            item.text = baseTitle(path);
        }
        item.caption = item.text;
        return item;
    }
    if (!fileTitle.isEmpty()) {
        item.caption = fileTitle;
        item.rank = 2;
    } else if (!nearestName(chain).isEmpty()) {
        item.caption = nearestName(chain);
        item.rank = 1;
    } else {
        item.caption = baseTitle(path);
    }
    item.text = words;
    if (item.kind == DemoMediaItem::Document) {
        // A file of a homework: its questions are the homework's items.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!it->contains(QStringLiteral("workItems")))
                continue;
            item.subtitle = text(*it, "unitName");
            for (const QJsonValue v : it->value(QStringLiteral("workItems")).toArray())
                if (!text(v.toObject(), "itemContext").isEmpty())
                    item.points.append(text(v.toObject(), "itemContext"));
            break;
        }
    }
    return item;
}

QStringList stringsOf(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue e : v.toArray())
        if (!e.toString().trimmed().isEmpty())
            out.append(e.toString().trimmed());
    return out;
}

// Visits every record (JSON object) of the document, outer records before inner ones, with the
// chain of records that hold it (the record itself last).
void walkRecords(const QJsonDocument& doc, const std::function<void(const QList<QJsonObject>&)>& visit)
{
    QList<QJsonObject> chain;
    std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
        if (v.isArray()) {
            for (const QJsonValue e : v.toArray())
                walk(e);
            return;
        }
        if (!v.isObject())
            return;
        chain.append(v.toObject());
        visit(chain);
        for (const QJsonValue e : v.toObject())
            walk(e);
        chain.removeLast();
    };
    walk(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
}

// Every lesson the seed files name (a textbook's, and those the tasks name again), each once,
// with its words or sums where its textbook gives them.
QList<DemoLesson> lessonsOf(const QList<QJsonDocument>& docs)
{
    QList<DemoLesson> lessons;
    const auto visit = [&](const QList<QJsonObject>& chain) {
        const QJsonObject& o = chain.last();
        if (!text(o, "lessonId").isEmpty() && !text(o, "lessonName").isEmpty()) {
            DemoLesson lesson;
            lesson.id = text(o, "lessonId");
            lesson.name = text(o, "lessonName");
            QStringList place;
            for (const QJsonObject& outer : chain)
                for (const char* key : {"bookName", "unitName"})
                    if (!text(outer, key).isEmpty())
                        place.append(text(outer, key));
            lesson.subtitle = place.join(u' ');
            lesson.sums = o.contains(QStringLiteral("sums"));
            lesson.points = stringsOf(o.value(QLatin1String(lesson.sums ? "sums" : "words")));
            const auto same = std::find_if(lessons.begin(), lessons.end(), [&](const DemoLesson& l) { return l.id == lesson.id; });
            if (same == lessons.end())
                lessons.append(lesson);
            else if (same->points.isEmpty())
                *same = lesson;
        }
    };
    for (const QJsonDocument& doc : docs)
        walkRecords(doc, visit);
    return lessons;
}

void teach(DemoMediaItem& item, const DemoLesson& lesson)
{
    item.lesson = lesson.name;
    item.subtitle = lesson.subtitle;
    item.points = lesson.points;
    item.sums = lesson.sums;
}

// A game of a synchronous-classroom homework (task type 3): a file of one of its items.
bool isGame(const QList<QJsonObject>& chain)
{
    return chain.size() >= 3 && DemoMediaPlan::kindOf(QStringLiteral("x.") + text(chain.last(), "fileExtension")) == DemoMediaItem::Picture
        && std::any_of(chain.begin(), chain.end(), [](const QJsonObject& o) { return text(o, "workType") == u"3"; });
}

} // namespace

// The tile and the tap of a game share its one address: the picture for the image loader, the
// page (files/<key>.html, the same name) for the web view, which asks for a page.
void DemoMediaPlan::addGame(DemoMediaPlan& plan, const QString& path, const QList<QJsonObject>& chain)
{
    DemoMediaItem picture = itemFor(path, chain);
    picture.game = true;
    picture.text = text(chain.at(chain.size() - 2), "itemContext");
    for (const QJsonValue w : chain.at(chain.size() - 2).value(QStringLiteral("words")).toArray()) {
        QStringList pair;
        for (const QJsonValue part : w.toArray())
            pair.append(part.toString());
        if (pair.size() == 2 && !pair.first().isEmpty())
            picture.words.append(pair);
    }
    DemoMediaItem page = picture;
    page.kind = DemoMediaItem::Page;
    page.path = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".html");
    plan.add(picture);
    plan.add(page);
    for (const QStringList& w : picture.words) {
        DemoMediaItem word;
        word.kind = DemoMediaItem::Picture;
        word.path = QStringLiteral("files/words/%1.png").arg(wordPictureName(w.first()));
        word.caption = w.first();
        word.text = w.last();
        word.size = QSize(160, 160);
        word.rank = 2;
        plan.add(word);
    }
}

const DemoLesson* DemoMediaPlan::lessonNamedIn(const QString& caption, const QList<DemoLesson>& lessons)
{
    for (const DemoLesson& lesson : lessons)
        if (caption.startsWith(lesson.name + u' '))
            return &lesson;
    return nullptr;
}

DemoMediaPlan DemoMediaPlan::fromSeed(const QString& dataDir)
{
    DemoMediaPlan plan;
    const QDir dir(dataDir);
    QList<QJsonDocument> docs;
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            docs.append(QJsonDocument::fromJson(f.readAll()));
    }
    const QList<DemoLesson> lessonList = lessonsOf(docs);
    for (const QJsonDocument& doc : docs) {
        QList<QJsonObject> lessons;
        walkRecords(doc, [&](const QList<QJsonObject>& chain) {
            const QJsonObject& o = chain.last();
            // A homework file record without an address: the homework handlers serve it as
            // files/<fileKey>.<fileExtension>.
            if (!text(o, "fileKey").isEmpty() && !text(o, "fileExtension").isEmpty() && text(o, "url").isEmpty()) {
                const QString path = QStringLiteral("files/%1.%2").arg(text(o, "fileKey"), text(o, "fileExtension"));
                if (isGame(chain))
                    addGame(plan, path, chain);
                else
                    plan.add(itemFor(path, chain));
            }
            if (!text(o, "lessonId").isEmpty() && !text(o, "lessonName").isEmpty())
                lessons.append(o);
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString())
                    continue;
                if (it.value().toString().contains(kLessonMarker)) {
                    // A resource of every lesson with a file of its own (the courseware): made
                    // for each lesson, named and filled as the resource handler names it.
                    for (const DemoLesson& lesson : lessonList) {
                        const QString path = addressOf(it.value().toString().replace(kLessonMarker, lesson.id));
                        if (path.isEmpty())
                            continue;
                        QList<QJsonObject> named = chain;
                        named.last().insert(QStringLiteral("fileName"), text(o, "fileName").replace(QStringLiteral("{lesson}"), lesson.name));
                        DemoMediaItem item = itemFor(path, named);
                        teach(item, lesson);
                        plan.add(item);
                    }
                } else {
                    const QString path = addressOf(it.value().toString());
                    if (!path.isEmpty())
                        plan.add(itemFor(path, chain));
                }
            }
        });

        // The lessons' ready-made works: the cloud-teaching handler numbers the file's "works"
        // for each lesson (a work with "lessonIds" only for those lessons) and hands out
        // "{file}/pages/work/w<lessonId><n>.html" for them.
        const QJsonArray works = doc.object().value(QStringLiteral("works")).toArray();
        for (const QJsonObject& lesson : lessons) {
            for (int n = 1; n <= works.size(); ++n) {
                const QString workName = text(works[n - 1].toObject(), "workName");
                const QJsonValue only = works[n - 1].toObject().value(QStringLiteral("lessonIds"));
                if (workName.isEmpty() || (only.isArray() && !only.toArray().contains(text(lesson, "lessonId"))))
                    continue;
                const QString base = QStringLiteral("pages/work/w%1%2").arg(text(lesson, "lessonId")).arg(n);
                DemoMediaItem page;
                page.kind = DemoMediaItem::Page;
                page.path = base + QStringLiteral(".html");
                page.caption = QString(workName).replace(QStringLiteral("{lesson}"), text(lesson, "lessonName")).trimmed();
                page.text = text(lesson, "lessonName");
                page.rank = 2;
                plan.add(page);
                // The same work as a picture: the lesson's grid shows a work's address as one.
                DemoMediaItem picture = page;
                picture.kind = DemoMediaItem::Picture;
                picture.path = base + QStringLiteral(".png");
                picture.size = QSize(240, 240);  // the works' grid shows square tiles, whole
                picture.text.clear();
                plan.add(picture);
            }
        }
    }
    for (auto it = plan.m_items.begin(); it != plan.m_items.end();) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("static/") + it.key()))) {
            it = plan.m_items.erase(it);
            continue;
        }
        // A homework's file named as a lesson's courseware is that courseware.
        const DemoLesson* lesson = lessonNamedIn(it->caption, lessonList);
        if (it->kind == DemoMediaItem::Document && it->lesson.isEmpty() && lesson)
            teach(*it, *lesson);
        ++it;
    }
    return plan;
}
