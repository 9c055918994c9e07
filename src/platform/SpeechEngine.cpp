/*
 * Runs one take at a time from start to scored answer. startRecord checks the request, readies the
 * shared audio session and starts an AudioRecorder, a progress timer and a maxDuration limit task.
 * stop(), the limit and a recorder failure all lead to finishRecording, which ends the take
 * through endTake and hands its file to scoreTake. Scoring decodes the file and runs the shared
 * SpeechScorer on the global dispatch queue, then reports on the main queue only if m_generation
 * has not moved since it began. Replay of the last take is a separate AudioPlayer path ending in
 * finishReplay, and every report passes through deliver.
 */
#include "SpeechEngine.h"

#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "Dispatch.h"
#include "MediaDecoder.h"
#include "Scheduler.h"
#include "ZipArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>
#include <QtEndian>

#include <cmath>

namespace platform {

namespace {

// The recorder writes this format and the decoder converts back to it, so scoreTake can read each
// sample as two little-endian bytes.
const AudioFormat kTakeFormat{SpeechEngine::kSampleRate, 1, 16};
// The stamp lives inside the unpack folder, so removing the folder removes the stamp with it.
const char* const kStampName = ".archive";

// An absent "request" gives an empty map, so later value() calls fall back to their defaults.
QVariantMap requestOf(const QVariantMap& params)
{
    return params.value(QStringLiteral("request")).toMap();
}

} // namespace

SpeechEngine::SpeechEngine(QObject* parent)
    : QObject(parent)
{
}

SpeechEngine::~SpeechEngine()
{
    // A scoring still running on the global queue then drops its answer.
    ++m_generation;
    if (m_limitTask)
        Scheduler::shared().cancel(m_limitTask);
}

std::shared_ptr<SpeechScorer> SpeechEngine::prepare(const QString& archivePath, const QString& folder, QString* error)
{
    const QFileInfo archive(archivePath);
    if (!archive.isFile()) {
        if (error)
            *error = QStringLiteral("no resource archive at %1").arg(archivePath);
        return nullptr;
    }
    // The archive is unpacked once; a stamp of its size and date tells a later start whether
    // the folder still holds what this archive holds.
    const QByteArray stamp = QByteArray::number(archive.size()) + ' ' + QByteArray::number(archive.lastModified().toMSecsSinceEpoch());
    const QString stampPath = QDir(folder).filePath(QString::fromLatin1(kStampName));
    QFile stampFile(stampPath);
    // Not current when the stamp is missing, unreadable or different: an archive resized from 1000
    // to 1200 bytes gives "1200 <ms>", not "1000 <ms>", and the folder is rebuilt.
    const bool current = stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp;
    stampFile.close();
    if (!current) {
        // Clearing first keeps files of an older archive from mixing with the new ones.
        QDir(folder).removeRecursively();
        if (!ZipArchive::unpack(archivePath, folder, error))
            return nullptr;
        // The stamp is written only after a successful unpack; if the write fails, the next call
        // just unpacks again.
        if (stampFile.open(QIODevice::WriteOnly))
            stampFile.write(stamp);
    }
    auto scorer = std::make_shared<SpeechScorer>();
    if (!scorer->load(folder, error)) {
        QFile::remove(stampPath);  // unpack again next time
        return nullptr;
    }
    return scorer;
}

void SpeechEngine::setResources(std::shared_ptr<SpeechScorer> scorer)
{
    m_scorer = std::move(scorer);
}

void SpeechEngine::setDelegate(SpeechEngineDelegate* delegate)
{
    m_delegate = delegate;
    // A QObject delegate is tracked by QPointer, which becomes null when it is destroyed, and
    // delegate() then returns nullptr; any other delegate is returned untracked.
    QObject* object = dynamic_cast<QObject*>(delegate);
    m_delegateObject = object;
    m_delegateIsObject = object != nullptr;
}

SpeechEngineDelegate* SpeechEngine::delegate() const
{
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void SpeechEngine::deliver(const std::function<void(SpeechEngineDelegate*)>& report)
{
    if (SpeechEngineDelegate* d = delegate())
        report(d);
}

QString SpeechEngine::startRecord(const QString& path, bool isDirectory, double maxDuration, const QString& paramsJson)
{
    // Text that is not a JSON object gives an empty map, which lacks the sentence-score coreType,
    // so the take is refused.
    return startRecord(path, isDirectory, maxDuration, QJsonDocument::fromJson(paramsJson.toUtf8()).object().toVariantMap());
}

QString SpeechEngine::startRecord(const QString& path, bool isDirectory, double maxDuration, const QVariantMap& params)
{
    const QVariantMap request = requestOf(params);
    const QVariantMap audio = params.value(QStringLiteral("audio")).toMap();
    // Refused when resources are missing, a take is already recording, the limit is not positive,
    // or another core type is asked for.
    if (!isReady() || m_recorder || maxDuration <= 0 || request.value(QStringLiteral("coreType")).toString() != kSentenceScore)
        return {};
    // The engine records one format; a request for another is refused rather than mislabelled.
    if (audio.value(QStringLiteral("sampleRate"), kSampleRate).toInt() != kSampleRate
        || audio.value(QStringLiteral("channel"), 1).toInt() != 1 || audio.value(QStringLiteral("sampleBytes"), 2).toInt() != 2)
        return {};

    // Id128 gives the id as bare hex digits, usable as a file name.
    const QString recordId = QUuid::createUuid().toString(QUuid::Id128);
    const QString file = isDirectory ? QDir(path).filePath(recordId + QStringLiteral(".wav")) : path;
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (isReplaying())
        stopReplay();

    AudioSession& session = AudioSession::sharedInstance();
    if (session.category() != AudioSession::PlayAndRecord && session.category() != AudioSession::Record)
        session.setCategory(AudioSession::PlayAndRecord);
    session.setActive(true);

    auto* recorder = new AudioRecorder(file, kTakeFormat, this);
    // A recorder that cannot start has its file removed and is deleted; the engine stays idle and
    // returns an empty id.
    if (!recorder->record()) {
        recorder->deleteRecording();
        delete recorder;
        return {};
    }
    m_recorder = recorder;
    m_recordId = recordId;
    m_params = params;
    // Comparing with m_recorder ignores a signal from a recorder that is no longer the current
    // take.
    connect(recorder, &AudioRecorder::failed, this, [this, recorder] {
        if (m_recorder == recorder)
            finishRecording(SpeechStopType::Error);
    });
    m_progress = new Timer(0.1, true, [this] {
        if (m_recorder) {
            const double seconds = m_recorder->currentTime();
            deliver([this, seconds](SpeechEngineDelegate* d) { d->recordingProgress(this, seconds); });
        }
    }, this);
    // Clearing m_limitTask first keeps endTake from cancelling a task that has already run; the
    // recordId check keeps it from ending a later take.
    m_limitTask = Scheduler::shared().after(maxDuration, [this, recordId] {
        m_limitTask = 0;
        if (m_recorder && m_recordId == recordId)
            finishRecording(SpeechStopType::Limit);
    });
    return recordId;
}

void SpeechEngine::stop()
{
    if (m_recorder)
        finishRecording(SpeechStopType::User);
}

AudioRecorder* SpeechEngine::endTake()
{
    // Timers go before the recorder stops, and disconnecting means a failure signal during stop()
    // cannot re-enter finishRecording.
    if (m_limitTask) {
        Scheduler::shared().cancel(m_limitTask);
        m_limitTask = 0;
    }
    delete m_progress;
    m_progress = nullptr;
    AudioRecorder* recorder = m_recorder;
    m_recorder = nullptr;
    recorder->disconnect(this);
    recorder->stop();
    // deleteLater keeps the pointer valid for the caller's url() or deleteRecording() call.
    recorder->deleteLater();
    return recorder;
}

void SpeechEngine::finishRecording(SpeechStopType type)
{
    // The delegate hears recordingFinished first; resultReceived follows later from scoreTake.
    const QString path = endTake()->url();
    m_lastPath = path;
    deliver([this, type](SpeechEngineDelegate* d) { d->recordingFinished(this, type); });
    scoreTake(m_recordId, path, m_params);
}

void SpeechEngine::scoreTake(const QString& recordId, const QString& path, const QVariantMap& params)
{
    const quint64 generation = m_generation;
    // The copied shared_ptr keeps this scorer alive even if setResources replaces it during
    // scoring.
    std::shared_ptr<SpeechScorer> scorer = m_scorer;
    QPointer<SpeechEngine> self(this);
    dispatch::global([=] {
        const QByteArray pcm = MediaDecoder::decodeAudioFile(path, kTakeFormat);
        // An odd trailing byte is dropped by the division.
        QVector<qint16> samples(pcm.size() / 2);
        for (qsizetype i = 0; i < samples.size(); ++i)
            samples[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        const QString json = scoreSamples(*scorer, samples, recordId, params);
        dispatch::main([self, generation, recordId, json] {
            // Answered only if the engine still exists and no reset() or destruction has bumped
            // the generation.
            if (self && self->m_generation == generation)
                self->deliver([&](SpeechEngineDelegate* d) { d->resultReceived(self, recordId, json); });
        });
    });
}

QString SpeechEngine::scoreSamples(SpeechScorer& scorer, const QVector<qint16>& samples, const QString& recordId,
                                   const QVariantMap& params)
{
    const QVariantMap request = requestOf(params);
    const QString refText = request.value(QStringLiteral("refText")).toString();
    // rank rescales each 0–100 score: rank 5 and score 73 give lround(3.65) = 4; the default 100
    // leaves scores as they are, and a rank below 1 becomes 1.
    const int rank = std::max(1, request.value(QStringLiteral("rank"), 100).toInt());
    const SpeechScorer::Result r = scorer.score(samples, refText);
    auto onRank = [rank](int score) { return int(std::lround(score * rank / 100.0)); };

    QJsonArray details;
    for (const SpeechScorer::Word& w : r.words) {
        QJsonArray phones;
        for (const SpeechScorer::Phone& p : w.phones)
            phones.append(QJsonObject{{"phone", p.phone}, {"score", onRank(p.score)}, {"start", p.startMs}, {"end", p.endMs}});
        details.append(QJsonObject{{"word", w.word}, {"score", onRank(w.score)}, {"start", w.startMs}, {"end", w.endMs},
                                   {"phones", phones}});
    }
    const QJsonObject result{{"overall", onRank(r.overall)}, {"rank", rank}, {"wavetime", r.durationMs},
                             {"speechtime", r.speechMs}, {"details", details}};
    // The request's params are echoed back in the answer beside the scored result.
    const QJsonObject answer{{"recordId", recordId}, {"refText", refText},
                             {"params", QJsonObject::fromVariantMap(params)}, {"result", result}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

void SpeechEngine::reset()
{
    // No recordingFinished is sent for a dropped take, and m_lastPath keeps the last finished
    // take.
    ++m_generation;
    if (m_recorder)
        endTake()->deleteRecording();
    if (isReplaying())
        stopReplay();
}

bool SpeechEngine::isRecording() const
{
    return m_recorder != nullptr;
}

bool SpeechEngine::isReplaying() const
{
    return m_player && m_player->isPlaying();
}

bool SpeechEngine::startReplay()
{
    // A running replay is ended first, its delegate hearing replayFinished with User.
    if (m_player)
        stopReplay();
    // m_lastPath is set only when a take finishes, so only a finished take is replayed.
    if (m_lastPath.isEmpty() || !QFileInfo(m_lastPath).isFile())
        return false;
    auto* player = new AudioPlayer(m_lastPath, this);
    if (!player->prepareToPlay()) {
        delete player;
        return false;
    }
    m_player = player;
    connect(player, &AudioPlayer::finished, this, [this, player] {
        if (m_player == player)
            finishReplay(SpeechStopType::End);
    });
    connect(player, &AudioPlayer::failed, this, [this, player] {
        if (m_player == player)
            finishReplay(SpeechStopType::Error);
    });
    player->play();
    return true;
}

void SpeechEngine::stopReplay()
{
    if (!m_player)
        return;
    m_player->stop();
    finishReplay(SpeechStopType::User);
}

void SpeechEngine::finishReplay(SpeechStopType type)
{
    // finishReplay can run from the player's own signal, so the player is disconnected and deleted
    // later, not inside its own emission.
    AudioPlayer* player = m_player;
    m_player = nullptr;
    player->disconnect(this);
    player->deleteLater();
    deliver([this, type](SpeechEngineDelegate* d) { d->replayFinished(this, type); });
}

QString SpeechEngine::deviceId()
{
    QByteArray machine = QSysInfo::machineUniqueId();
    // Falls back to the host name when the platform gives no machine id.
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    // SHA-1 of the prefixed id, as 40 hex digits.
    return QString::fromLatin1(QCryptographicHash::hash("speech-engine:" + machine, QCryptographicHash::Sha1).toHex());
}

bool SpeechEngine::heardNoVoice(const QJsonObject& answer)
{
    const QJsonValue speech = answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("speechtime"));
    // Only a numeric speechtime below kMinSpeechMs counts: 120 gives true, 150 false; a missing or
    // non-numeric value counts as heard.
    return speech.isDouble() && speech.toDouble() < kMinSpeechMs;
}

int SpeechEngine::wordCount(const QString& text)
{
    return int(SpeechScorer::englishWords(text).size());
}

} // namespace platform
