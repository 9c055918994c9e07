#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {

// Office documents (presentations, text documents, spreadsheets) made into PDF by LibreOffice.
//
// The suite is not loaded into this process: a converter program of its own holds it
// (LibreOfficeKit) and takes one document after another over a pipe, so that a crash, hang or
// leak of the suite never reaches the app. It is started when first needed (start() lets a
// caller start it ahead of the document), kept for the next documents, and ended after some idle
// minutes (on the Scheduler), and always with this process, however this process ends; after a
// number of documents it is replaced, for the suite's memory grows with each. One document is
// converted at a time, on a thread of the converter's own.
//
// The documents come from other people, so the converter runs boxed in: a profile folder of its
// own (written anew before each start) in which macros never run and every internet address
// leads nowhere, a home and an environment of its own (nothing of the app's but its language and
// time zone), the input under a name of ours in a folder of ours, a cap on the input's size, on
// what a package unpacks to by its own directory and on the converter's memory, and a time limit,
// past which the converter is ended and replaced. It never plays or fetches a document's media.
// A document is made as if every link to anything outside itself were absent: the converter
// program opens, once the suite is up, nothing but what a conversion needs (the document's own
// folder, its temporary files, the fonts and the suite's own definitions: its UI, layouts,
// palettes, styles and translations), whatever asks for a file, so that no linked object,
// picture, section, field, template or background is ever opened, wherever it points
// (src/office/Gate.h). Beneath that the kernel confines it (BoxedProcess): it reads only the
// office suite's install, the system's libraries, fonts and the few configuration files it needs,
// and its own folders, writes only its own folders, and reaches no network.
// What it made is kept in a capped cache by a key the caller gives (the document's address and a
// hash of its content), so a second open needs no conversion.
class DocumentConverter {
public:
    // TooLarge: the document is too large to be shown: its file, what a package says it unpacks
    // to, or what it takes the converter (its memory cap or its time limit, reached by a converter
    // whose state cannot explain it). Unreadable: the converter could not read the document at
    // all (damaged, or not what its name says); Ended: the converter ended (crashed, was killed)
    // in the middle of it, so that nothing is known of the document and another try may well show
    // it; TimedOut: the converter did not get ready within its time limit, so that nothing is
    // known of the document either; FileError: a read or a write of the files around it failed
    // (its copy, the converter's temporary files, the PDF made or kept: a full disk, a folder
    // taken away), which says nothing of the document either; Failed: anything else that left no
    // PDF (a converter that ended in the document twice among them).
    //
    // A converter that answered anything but a PDF is replaced before the next document, and a
    // document that failed on a converter that had already made documents is tried once more on a
    // new one before anything is told: nothing that came before it is held against a document.
    // But one that ran such a converter into its memory cap, or past its time limit, is told too
    // large at once, unless the converter held more than its kept share (Limits::keptShare) when
    // the document came: a user never waits more than one time limit for a document the
    // converter's state cannot be blamed for.
    enum class Outcome { Converted, Missing, TooLarge, Unreadable, Failed, Ended, TimedOut, Cancelled, FileError };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString pdfPath; // set when Converted
        QString detail; // why it failed, for the log
    };

    struct Limits {
        int timeLimitMs = 60000;
        qint64 inputBytes = qint64(64) * 1024 * 1024;
        // What a package (docx, pptx, xlsx, od*: a zip) may unpack to, by its own directory.
        qint64 unpackedBytes = qint64(512) * 1024 * 1024;
        // The converter's data (heap and private mappings): a package whose directory lies gets
        // no further than this. A presentation of 1,600 slides (13 MB) takes the suite's own
        // command line past a gigabyte resident, and the converter as much, with what it kept of
        // the documents before it on top.
        qint64 memoryBytes = qint64(1536) * 1024 * 1024;
        // A converter whose data, after a document, stays above this share of its cap is replaced
        // before the next one: the suite keeps most of what a large document took (a presentation
        // of 400 slides of 24 shapes leaves it at 1.4 GB of its 1.5 GB), and the next large one
        // would find too little room; the courseware of a lesson leaves it at 80 to 150 MB.
        double keptShare = 0.25;
        // A converter that has had no document for this long is ended.
        double idleSeconds = 180;
        // The suite keeps some memory of every document it opened: after this many documents
        // the converter is replaced by a new one, started at once.
        int documentsPerConverter = 10;
        qint64 cacheBytes = qint64(256) * 1024 * 1024;
        int cacheFiles = 64;
    };

    // A conversion under way: cancelling ends it (at once if running, before it starts if waiting
    // for its turn) and the result is Cancelled.
    class Job {
    public:
        void cancel();
        bool isCancelled() const { return m_cancelled; }
        // The converter's process while it works on this document, else 0.
        qint64 processId() const { return m_pid; }
        bool isFinished() const { return m_finished; }

    private:
        friend class DocumentConverter;
        friend class ConverterService;
        std::atomic<bool> m_cancelled{false};
        std::atomic<qint64> m_pid{0};
        std::atomic<bool> m_finished{false};
    };

    // `folder` holds the profile, the work folder and the cache; made when first needed.
    explicit DocumentConverter(const QString& folder);
    DocumentConverter(const QString& folder, const Limits& limits);

    // The program's own converter, a file of the module folder (Module::moduleFolder()); the
    // program installs its name at start.
    static void installProgram(const QString& fileName);
    // The converter program that is started: the installed one, loading the LibreOffice whose
    // soffice is on the program path or is named by the setting ZARVO_OFFICE_CONVERTER. Any other
    // program that setting names is started in its place and spoken to alike (a stand-in); "none"
    // hides the converter (tests of a machine without one). Empty when there is none.
    static QString program();
    static bool isAvailable() { return !program().isEmpty(); }
    // Whether a file of this extension (without the dot, any case) is one the converter takes.
    static bool converts(const QString& extension);
    // Whether content that begins with these bytes is rich text: it opens with "{\rtf".
    static bool isRichText(const QByteArray& head);
    // Whether a file of this extension may hold rich text: an .rtf holds nothing else, and word
    // processors have long written rich text under .doc. Rich text under any other name is not
    // taken, nor an .rtf that is not rich text (the suite would read plain text or a package under
    // that name as whatever it finds).
    static bool holdsRichText(const QString& extension);

    // The cached PDF of the key, or an empty text. A hit counts as a use (the oldest go first).
    QString cachedPdf(const QString& key) const;

    // What the folder holds of documents, in bytes: the copies made, the copies of documents that
    // work folders left behind and the temporary files of converters that ended with their app (a
    // kill, a crash), and whatever the caller keeps there (its downloads). Not counted, and never
    // removed by clearCache: the converter's profile (no one's document, and the running
    // converter's), the work folder of a document being converted and the temporary files of a
    // converter that runs, whichever process of this folder converts or runs it (two windows of
    // an app on one data folder), and documents waiting for their turn, so that a clear never
    // breaks a conversion under way.
    qint64 cacheSize() const;
    // Removes what cacheSize() counts.
    void clearCache() const;
    // Removes what converters that ended with their app left (the copies in their work folders,
    // their temporary files), never what a live converter of any process holds. Each converter's
    // start does so too; this is for an app that wants them gone before its first office
    // document. Any thread; it starts no converter.
    void removeLeftovers() const;

    // Starts the converter now, unless it runs, so that it is ready when a document comes.
    void start() const;
    // Converts the file (its extension tells the converter what it is). `done` runs on the main
    // thread, also when cancelled.
    std::shared_ptr<Job> convert(const QString& inputPath, const QString& key, std::function<void(const Result&)> done) const;
    // Ends the converter now if it runs.
    static void end();
    // The converter's process while it runs, else 0.
    static qint64 runningProcessId();
    // Whether the running converter has said that it has loaded the office suite.
    static bool isReady();

    QString folder() const { return m_folder; }
    const Limits& limits() const { return m_limits; }

    // What the files of a zip archive unpack to in all, by the archive's own directory; -1 when
    // the file has no directory that can be read (not a zip, or cut short).
    static qint64 unpackedSize(const QString& path);
    // Keeps at most `files` files and `bytes` bytes in the folder, dropping the least recently
    // used (by modification time) first.
    static void trimFolder(const QString& folder, qint64 bytes, int files);

private:
    friend class ConverterService;
    // What may be refused before the converter is asked: a result, or nothing to say yet, and
    // then the extension the converter is to read the document under (its kind by its content
    // where the two may differ).
    bool refuses(const QString& inputPath, Result* result, QString* readAs) const;
    QString cacheFile(const QString& key) const;
    // The profile's settings, written before each start of the converter.
    void prepareProfile() const;

    QString m_folder;
    Limits m_limits;
};

} // namespace platform
