/*
 * Serves the learning-app requests and the English audio cache. Each WithParam method posts to one
 * appCenter path through request and maps the answer onto its result class. downLoadEnglishFile
 * passes every address to downLoadEnglishWord and tallies the outcomes in one shared EnglishBatch.
 * The last tally picks completion or failure. downLoadEnglishWord downloads into a .tmp file
 * beside the final path and renames it on arrival, so a half-written file never sits under the
 * .mp3 name.
 */
#include "ZVCloudLearnHTTPTool.h"

#include "NSStringPassword.h"
#include "Sandbox.h"
#include "ZVChildrenInfoResult.h"
#include "ZVEnglishLearnTypeResult.h"
#include "ZVEnglishLearnWordResult.h"
#include "ZVImproveLessonInfoResult.h"
#include "ZVImproveScoreInfoResult.h"
#include "ZVSchoolClassAboutInfoResult.h"
#include "ZVSchoolClassListInfoResult.h"
#include "ZVSchoolSubjectResult.h"
#include "ZVSchoolWorkInfoResult.h"
#include "ZVStoreInfoResult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// A batch reports failure only when more than this many of its files failed: a category whose
// few missing words are fetched again when they are played still counts as stored.
constexpr qsizetype kTolerableFailures = 5;

// The state of one batch, shared by the walk over its addresses and their download callbacks.
struct EnglishBatch {
    // Fixed before any download starts; count compares finished against it.
    qsizetype total = 0;
    qsizetype finished = 0;  // addresses dealt with
    qsizetype stored = 0;    // addresses whose file is on the phone
    std::function<void()> completion;
    std::function<void()> failure;

    // Each address's success or failure callback calls this; once finished reaches total, it runs
    // one of completion or failure.
    void count(bool isStored)
    {
        ++finished;
        if (isStored)
            ++stored;
        if (finished != total)
            return;
        // Example: 20 addresses with 15 stored gives 20 > 20, which is false, so completion runs;
        // with 14 stored, 20 > 19 holds and failure runs.
        if (finished > stored + kTolerableFailures) {
            if (failure)
                failure();
        } else if (completion) {
            completion();
        }
    }
};

} // namespace

bool ZVCloudLearnHTTPTool::isEnglishFileAddress(const QString& address)
{
    // In StrictMode a malformed address is rejected rather than repaired; an empty or relative
    // address has no http(s) scheme or host, so it fails too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString ZVCloudLearnHTTPTool::getEnglishPath()
{
    const QString path = platform::Sandbox::documentsPath() + QStringLiteral("/file/english");
    // mkpath also succeeds when the folder already exists, so every lookup may call it; its result
    // is not checked.
    QDir().mkpath(path);
    return path;
}

QString ZVCloudLearnHTTPTool::englishFilePath(const QString& url)
{
    // The file name is the MD5 of the whole address, so one address always maps to one file, while
    // addresses that differ only in their query get different files.
    return getEnglishPath() + u'/' + NSStringPassword::md5(url) + QStringLiteral(".mp3");
}

void ZVCloudLearnHTTPTool::downLoadEnglishFile(const QStringList& urls, std::function<void()> completion, std::function<void()> failure)
{
    // Nothing to fetch is a finished batch; a caller waiting for either block must not wait forever.
    if (urls.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    // Shared by every callback, so the tally outlives this call while the downloads finish later.
    auto batch = std::make_shared<EnglishBatch>();
    // Set before the loop because stored files are counted inside it, during downLoadEnglishWord.
    batch->total = urls.size();
    batch->completion = std::move(completion);
    batch->failure = std::move(failure);
    for (const QString& url : urls)
        downLoadEnglishWord(url, [batch](const QString&) { batch->count(true); }, [batch](const ZVError&) { batch->count(false); });
}

void ZVCloudLearnHTTPTool::downLoadEnglishWord(const QString& url, std::function<void(const QString&)> completion, Failure failure)
{
    const QString mp3 = englishFilePath(url);
    // This code creates an .mp3 only by renaming a finished .tmp, so its presence is taken as a
    // whole file.
    if (QFileInfo::exists(mp3)) {
        if (completion)
            completion(mp3);
        return;
    }
    // A word without an audio address cannot be fetched.
    if (!isEnglishFileAddress(url)) {
        if (failure)
            failure({ZVError::Network, 0, QStringLiteral("not an http(s) address")});
        return;
    }
    // chopped(4) drops ".mp3": .../abc.mp3 becomes .../abc.tmp, so a file still arriving is never
    // mistaken for a stored one.
    const QString tmp = mp3.chopped(4) + QStringLiteral(".tmp");
    ZVHttpTool::downWithURL(
        url, tmp,
        [mp3, tmp, completion, failure](const QString&) {
            // The same address may arrive twice (two words sharing one recording, or two
            // batches at once): whichever lands second finds the file already in place.
            if (!QFile::rename(tmp, mp3))
                QFile::remove(tmp);
            // Success is judged by the file now in place, not by whether this rename won.
            if (QFileInfo::exists(mp3)) {
                if (completion)
                    completion(mp3);
            } else if (failure) {
                failure({ZVError::File, 0, QStringLiteral("cannot put the file in its place")});
            }
        },
        [tmp, failure](const ZVError& error) {
            // The partial .tmp is removed so that a later try downloads from the start.
            QFile::remove(tmp);
            if (failure)
                failure(error);
        });
}


void ZVCloudLearnHTTPTool::englishTypeWithParam(const ZVBaseHTTPParam& p, Success<ZVEnglishLearnTypeResult> s, Failure f)
{ request<ZVEnglishLearnTypeResult>(QStringLiteral("appCenter/getSpokenEnglishType"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::englishWordWithParam(const ZVBaseHTTPParam& p, Success<ZVEnglishLearnWordResult> s, Failure f)
{ request<ZVEnglishLearnWordResult>(QStringLiteral("appCenter/getSpokenEnglishWords"), p, std::move(s), std::move(f)); }

// getUserLearnApp answers with the children and which learning apps are open to each.
void ZVCloudLearnHTTPTool::chidrenWithParam(const ZVBaseHTTPParam& p, Success<ZVChildrenInfoResult> s, Failure f)
{ request<ZVChildrenInfoResult>(QStringLiteral("appCenter/getUserLearnApp"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::magicWorkInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVImproveScoreInfoResult> s, Failure f)
{ request<ZVImproveScoreInfoResult>(QStringLiteral("appCenter/userMagicWorkInfo"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::magicWorkLessonInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVImproveLessonInfoResult> s, Failure f)
{ request<ZVImproveLessonInfoResult>(QStringLiteral("appCenter/userMagicWorkLessonInfo"), p, std::move(s), std::move(f)); }

// The magic-work summary and its logs share ZVImproveScoreInfoResult as their result class.
void ZVCloudLearnHTTPTool::magicWorkLogInfoWithParam(const ZVBaseHTTPParam& p, Success<ZVImproveScoreInfoResult> s, Failure f)
{ request<ZVImproveScoreInfoResult>(QStringLiteral("appCenter/findUserMagicWorkLogs"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::schoolClassAboutWithParam(const ZVBaseHTTPParam& p, Success<ZVSchoolClassAboutInfoResult> s, Failure f)
{ request<ZVSchoolClassAboutInfoResult>(QStringLiteral("appCenter/getAboutEliteSchool"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::schoolListAboutWithParam(const ZVBaseHTTPParam& p, Success<ZVSchoolClassListInfoResult> s, Failure f)
{ request<ZVSchoolClassListInfoResult>(QStringLiteral("appCenter/getEliteSchoolInfos"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::storeListWithParam(const ZVBaseHTTPParam& p, Success<ZVStoreInfoResult> s, Failure f)
{ request<ZVStoreInfoResult>(QStringLiteral("appCenter/getStudentApplyStore"), p, std::move(s), std::move(f)); }

void ZVCloudLearnHTTPTool::schoolClassTaskWithParam(const ZVBaseHTTPParam& p, Success<ZVSchoolWorkInfoResult> s, Failure f)
{ request<ZVSchoolWorkInfoResult>(QStringLiteral("appCenter/getEliteSchoolClassTask"), p, std::move(s), std::move(f)); }

// Like every method here, this runs through request, so a call made off the main thread is first
// moved onto it.
void ZVCloudLearnHTTPTool::schoolListSubjectWithParam(const ZVBaseHTTPParam& p, Success<ZVSchoolSubjectResult> s, Failure f)
{ request<ZVSchoolSubjectResult>(QStringLiteral("appCenter/findSubjectBySchoolAndClass"), p, std::move(s), std::move(f)); }
