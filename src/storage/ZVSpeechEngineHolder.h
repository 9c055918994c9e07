#pragma once
#include "SpeechEngine.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

// Holds the one speech-evaluation engine of the app and prepares it once, in the background:
// the first use of the shared instance starts the preparation and returns at once (status −1);
// when it ends the status is 0 or 1 and "kInitEngineSuccessNotification" or
// "kInitEngineErrorNotification" has been posted on the main thread. Screens that find the
// status −2 or −1 wait for one of the two notifications.
class ZVSpeechEngineHolder : public QObject {
    Q_OBJECT
public:
    static constexpr int kStatusNotStarted = -2;
    static constexpr int kStatusStarting = -1;
    static constexpr int kStatusReady = 0;
    static constexpr int kStatusFailed = 1;
    static inline const QString kInitEngineSuccessNotification = QStringLiteral("kInitEngineSuccessNotification");
    static inline const QString kInitEngineErrorNotification = QStringLiteral("kInitEngineErrorNotification");

    static ZVSpeechEngineHolder& sharedInstance();

    // A holder of its own (tests): nothing starts until prepare().
    explicit ZVSpeechEngineHolder(const QString& archivePath, const QString& folder, QObject* parent = nullptr);
    // Starts the preparation on a background queue; nothing when it has already started.
    void prepare();

    // Always there; it scores only once the status is 0.
    platform::SpeechEngine* engine() const { return m_engine; }
    int engineStatus() const { return m_status; }
    // Why the preparation failed (for the log of a developer; never shown).
    QString failureReason() const { return m_failure; }
    // Runs ready or failed once the preparation has ended: now when it has, else when one of
    // the two notifications arrives (for as long as the owner lives).
    void whenPrepared(QObject* owner, std::function<void()> ready, std::function<void()> failed);
    // Resets the engine: a take or scoring in progress is dropped. The holder and its engine stay.
    void remove();

    // The request of a sentence take scored out of 100: app.userId, the 16 kHz mono 16-bit WAV
    // audio and request {coreType "en.sent.score", refText, rank 100}.
    static QJsonObject speechRequest(const QString& userId, const QString& refText);

    // ZARVO_SPEECH_ARCHIVE, else the archive the build packed.
    static QString defaultArchivePath();
    // Where the archive is unpacked: "speech" in the app's data folder.
    static QString defaultResourceFolder();

private:
    platform::SpeechEngine* m_engine;
    QString m_archive;
    QString m_folder;
    QString m_failure;
    int m_status = kStatusNotStarted;
};
