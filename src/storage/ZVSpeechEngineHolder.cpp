/*
 * Keeps the app's speech scoring engine and prepares its resources once, off the main thread, then
 * publishes the outcome on the main thread. sharedInstance builds the holder from the default
 * archive path and resource folder and starts prepare on first use. prepare moves the status from
 * not started to starting and runs SpeechEngine::prepare on a global queue. Back on the main queue
 * it stores the scorer, status and error text, then posts the success or error notification.
 * whenPrepared either answers at once from the status or registers the owner for those two
 * notifications.
 */
#include "ZVSpeechEngineHolder.h"

#include "Dispatch.h"
#include "NotificationCenter.h"
#include "Sandbox.h"

#include <QPointer>

ZVSpeechEngineHolder& ZVSpeechEngineHolder::sharedInstance()
{
    // Built on the first call and never deleted, so the returned reference stays valid for the
    // whole run. C++ guarantees that initialising a static local happens once, even under
    // concurrent first calls.
    static ZVSpeechEngineHolder* holder = [] {
        auto* h = new ZVSpeechEngineHolder(defaultArchivePath(), defaultResourceFolder());
        h->prepare();
        return h;
    }();
    return *holder;
}

ZVSpeechEngineHolder::ZVSpeechEngineHolder(const QString& archivePath, const QString& folder, QObject* parent)
    : QObject(parent)
    , m_engine(new platform::SpeechEngine(this))
    , m_archive(archivePath)
    , m_folder(folder)
{
}

void ZVSpeechEngineHolder::prepare()
{
    // Only the first call starts work. Later calls return at once, including after a failure, so a
    // failed holder stays failed.
    if (m_status != kStatusNotStarted)
        return;
    m_status = kStatusStarting;
    // The holder may be destroyed while the background work runs. The QPointer lets the main-queue
    // block detect that and drop the result. The paths are copied so the background block never
    // reads the holder's members.
    QPointer<ZVSpeechEngineHolder> self(this);
    const QString archive = m_archive;
    const QString folder = m_folder;
    platform::dispatch::global([self, archive, folder] {
        QString error;
        std::shared_ptr<platform::SpeechScorer> scorer = platform::SpeechEngine::prepare(archive, folder, &error);
        platform::dispatch::main([self, scorer, error] {
            if (!self)
                return;
            self->m_engine->setResources(scorer);
            // A null scorer means failure (status 1). The error text is kept for failureReason.
            self->m_status = scorer ? kStatusReady : kStatusFailed;
            self->m_failure = error;
            // The status is set before the post, so observers that read engineStatus see the final
            // value.
            platform::NotificationCenter::defaultCenter().post(scorer ? kInitEngineSuccessNotification : kInitEngineErrorNotification,
                                                               self.data());
        });
    });
}

void ZVSpeechEngineHolder::whenPrepared(QObject* owner, std::function<void()> ready, std::function<void()> failed)
{
    switch (m_status) {
    case kStatusNotStarted:
    case kStatusStarting: {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // Both observers are registered under the owner. Whichever notification arrives runs its
        // own callback.
        center.addObserver(owner, kInitEngineSuccessNotification, [ready](const platform::Notification&) { ready(); }, this);
        center.addObserver(owner, kInitEngineErrorNotification, [failed](const platform::Notification&) { failed(); }, this);
        break;
    }
    case kStatusReady:
        ready();
        break;
    // The only remaining status is failed, which is answered at once.
    default:
        failed();
        break;
    }
}

void ZVSpeechEngineHolder::remove()
{
    m_engine->reset();
}

QJsonObject ZVSpeechEngineHolder::speechRequest(const QString& userId, const QString& refText)
{
    // A fixed request: WAV at the engine's sample rate, one channel and two bytes per sample,
    // scored as a sentence with rank 100.
    return {{QStringLiteral("app"), QJsonObject{{QStringLiteral("userId"), userId}}},
            {QStringLiteral("audio"), QJsonObject{{QStringLiteral("audioType"), QStringLiteral("wav")},
                                                  {QStringLiteral("sampleRate"), platform::SpeechEngine::kSampleRate},
                                                  {QStringLiteral("channel"), 1},
                                                  {QStringLiteral("sampleBytes"), 2}}},
            {QStringLiteral("request"), QJsonObject{{QStringLiteral("coreType"), platform::SpeechEngine::kSentenceScore},
                                                    {QStringLiteral("refText"), refText},
                                                    {QStringLiteral("rank"), 100}}}};
}

QString ZVSpeechEngineHolder::defaultArchivePath()
{
    const QString env = qEnvironmentVariable("ZARVO_SPEECH_ARCHIVE");
    // An empty or unset environment variable falls back to the path compiled in as
    // ZARVO_SPEECH_ARCHIVE_DEFAULT.
    return env.isEmpty() ? QStringLiteral(ZARVO_SPEECH_ARCHIVE_DEFAULT) : env;
}

QString ZVSpeechEngineHolder::defaultResourceFolder()
{
    return platform::Sandbox::home() + QStringLiteral("/speech");
}
