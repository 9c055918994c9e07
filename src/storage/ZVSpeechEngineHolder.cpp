#include "ZVSpeechEngineHolder.h"

#include "Dispatch.h"
#include "NotificationCenter.h"
#include "Sandbox.h"

#include <QPointer>

ZVSpeechEngineHolder& ZVSpeechEngineHolder::sharedInstance()
{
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
    if (m_status != kStatusNotStarted)
        return;
    m_status = kStatusStarting;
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
            self->m_status = scorer ? kStatusReady : kStatusFailed;
            self->m_failure = error;
            platform::NotificationCenter::defaultCenter().post(scorer ? kInitEngineSuccessNotification : kInitEngineErrorNotification,
                                                               self.data());
        });
    });
}

void ZVSpeechEngineHolder::remove()
{
    m_engine->reset();
}

QString ZVSpeechEngineHolder::defaultArchivePath()
{
    const QString env = qEnvironmentVariable("ZARVO_SPEECH_ARCHIVE");
    return env.isEmpty() ? QStringLiteral(ZARVO_SPEECH_ARCHIVE_DEFAULT) : env;
}

QString ZVSpeechEngineHolder::defaultResourceFolder()
{
    return platform::Sandbox::home() + QStringLiteral("/speech");
}
