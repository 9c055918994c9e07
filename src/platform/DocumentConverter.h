#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {

// Office documents (presentations, text documents, spreadsheets) made into PDF by LibreOffice in
// headless mode, on the background queue, one at a time.
//
// The documents come from other people, so the converter runs boxed in: a profile folder of its
// own (made once, so that later runs start warm) in which macros never run and every internet
// address leads nowhere, the input under a name of ours in a folder of ours, a time limit, a size
// limit on what it is given, and the whole process group ended when the job is cancelled or runs
// out of time. What it made is kept in a capped cache by a key the caller gives (the document's
// address and a hash of its content), so a second open needs no conversion.
class DocumentConverter {
public:
    // Unreadable: the converter could not read the document at all (damaged, or not what its name
    // says); Failed: anything else that left no PDF.
    enum class Outcome { Converted, Missing, TooLarge, Unreadable, Failed, TimedOut, Cancelled };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString pdfPath; // set when Converted
        QString detail; // why it failed, for the log
    };

    struct Limits {
        int timeLimitMs = 60000;
        qint64 inputBytes = qint64(64) * 1024 * 1024;
        qint64 cacheBytes = qint64(256) * 1024 * 1024;
        int cacheFiles = 64;
    };

    // A conversion under way: cancelling ends the converter's processes (at once if running,
    // before it starts if waiting for its turn) and the result is Cancelled.
    class Job {
    public:
        void cancel() { m_cancelled = true; }
        bool isCancelled() const { return m_cancelled; }
        // The converter's process (the leader of its group) while it runs, else 0.
        qint64 processId() const { return m_pid; }
        bool isFinished() const { return m_finished; }

    private:
        friend class DocumentConverter;
        std::atomic<bool> m_cancelled{false};
        std::atomic<qint64> m_pid{0};
        std::atomic<bool> m_finished{false};
    };

    // `folder` holds the profile, the work folder and the cache; made when first needed.
    explicit DocumentConverter(const QString& folder);
    DocumentConverter(const QString& folder, const Limits& limits);

    // The converter program: the setting ZARVO_OFFICE_CONVERTER when set ("none" hides it, for
    // tests of a machine without one), else soffice from the program path. Empty when missing.
    static QString program();
    static bool isAvailable() { return !program().isEmpty(); }
    // Whether a file of this extension (without the dot, any case) is one the converter takes.
    static bool converts(const QString& extension);

    // The cached PDF of the key, or an empty text. A hit counts as a use (the oldest go first).
    QString cachedPdf(const QString& key) const;

    // Converts the file (its extension tells the converter what it is). `done` runs on the main
    // thread, also when cancelled.
    std::shared_ptr<Job> convert(const QString& inputPath, const QString& key, std::function<void(const Result&)> done) const;

    QString folder() const { return m_folder; }
    const Limits& limits() const { return m_limits; }

    // Keeps at most `files` files and `bytes` bytes in the folder, dropping the least recently
    // used (by modification time) first.
    static void trimFolder(const QString& folder, qint64 bytes, int files);

private:
    Result run(const QString& inputPath, const QString& key, Job& job) const;
    QString cacheFile(const QString& key) const;
    void prepareProfile() const;

    QString m_folder;
    Limits m_limits;
};

} // namespace platform
