/*
 * Gives each test a fresh app state and the means to drive it. resetAppState, run before every
 * test, makes a new numbered home under one temporary root and resets the shared media and app
 * singletons. waitUntil turns the event loop, and the virtual scheduler when it is on, until a
 * predicate holds, and most helpers here wait through it. ServerTest starts a local dev server per
 * test and points every configured URL at it. moveClocksAhead keeps the app's and the server's
 * clock offsets equal. The rest make pictures and clips, limit file size and sign in.
 */
#include "TestSupport.h"

#include <algorithm>

#include "AudioRecorder.h"
#include "AudioSession.h"
#include "Device.h"
#include "ImageLoader.h"
#include "Keychain.h"
#include "MoviePlayer.h"
#include "PhotoLibrary.h"
#include "Sandbox.h"
#include "Scheduler.h"
#include "UnreliableNetwork.h"
#include "UserDefaults.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVConfig.h"
#include "ZVHttpTool.h"
#include "ZVLoginResult.h"
#include "ZVLostChanges.h"
#include "ZVUnansweredRequests.h"
#include "ZVUserHTTPTool.h"
#include "WebView.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

namespace zvtest {

namespace {
// One temporary folder for the whole process, made on first use; every test's home lies inside it.
QTemporaryDir& root()
{
    static QTemporaryDir dir;
    return dir;
}
// Counts resets, so each test's home gets a new number.
int g_counter = 0;
QString g_home;
} // namespace

// Blocks in a nested event loop until the reply finishes. On any network error it returns a null
// array; a success with no body gives an empty non-null one, so callers can tell failure from an
// empty answer.
QByteArray download(const QString& url)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    QByteArray body = reply->readAll();
    delete reply;
    return ok ? (body.isNull() ? QByteArray("") : body) : QByteArray();
}

void fillPhotoLibrary(const QString& folder, int pictures, bool video)
{
    for (int i = 0; i < pictures; ++i) {
        QImage image(24, 24, QImage::Format_RGB32);
        // Spreads hues evenly: with 4 pictures, hues 0, 90, 180 and 270. With 0 pictures the loop
        // never runs, so nothing is divided by zero.
        image.fill(QColor::fromHsv(i * 360 / pictures, 200, 220));
        image.save(folder + QStringLiteral("/p%1.png").arg(i));
    }
    // The video is one second of 32×24 frames at 5 a second, with no sound.
    if (video)
        writeClip(folder + QStringLiteral("/v.mp4"), 1, false, 32, 24, 5);
}

// Encodes ffmpeg's lavfi test pattern as MPEG-4 at path. It is true only if ffmpeg ends normally
// with code 0 within 60 seconds.
bool writeClip(const QString& path, double seconds, bool sound, int width, int height, int rate)
{
    const QString duration = QString::number(seconds);
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=%1:size=%2x%3:rate=%4").arg(duration).arg(width).arg(height).arg(rate)};
    // With sound, a 440 Hz sine of the same length is added as AAC, and -shortest ends the output
    // with the shorter stream.
    if (sound)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:duration=%1").arg(duration) << QStringLiteral("-c:a") << QStringLiteral("aac")
             << QStringLiteral("-shortest");
    args << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

void processEvents()
{
    // Delivers posted events first, then makes one pass over all pending events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Lowers only the soft RLIMIT_FSIZE to bytes and keeps the hard one, so writes past that size fail
// as on a full disk. The destructor puts back both limits and the earlier SIGXFSZ handler.
DiskFullAt::DiskFullAt(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    m_hard = limit.rlim_max;
    // Without this the first write past the mark would end the process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFullAt::~DiskFullAt()
{
    const rlimit limit{rlim_t(m_soft), rlim_t(m_hard)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

// Checks pred, then waits up to 20 ms for events and, on the virtual clock, runs the work already
// due. It gives up once the time passes timeoutMs times the scale: 5000 ms with scale 3 allows
// 15000 ms.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    // Under the sanitizers every step is several times slower: scripts/test stretches the limit
    // (ZARVO_TEST_TIME_SCALE) rather than let a slow machine fail a test that would pass.
    static const int scale = std::max(1, qEnvironmentVariableIntValue("ZARVO_TEST_TIME_SCALE"));
    const qint64 limitMs = qint64(timeoutMs) * scale;
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (platform::Scheduler::shared().isVirtual())
            platform::Scheduler::shared().runDue();
    }
    return true;
}

void advance(double seconds) { platform::Scheduler::shared().advance(seconds); }

std::optional<QString> pageText(ui::WebView* web, const QString& script, int timeoutMs)
{
    struct Answer {
        QString text;
        bool done = false;
    };
    // Shared, so a callback that fires after a timeout has already returned still writes to live
    // memory, not to this frame.
    auto answer = std::make_shared<Answer>();
    web->evaluateJavaScript(script, [answer](const QVariant& v) {
        answer->text = v.toString();
        answer->done = true;
    });
    if (!waitUntil([&] { return answer->done; }, timeoutMs))
        return std::nullopt;
    return answer->text;
}

QString testHome() { return g_home; }

// The homes are home-1, home-2 and so on, so no test sees files an earlier test left; the Sandbox
// is pointed at the new one.
void resetAppState()
{
    g_home = root().path() + QStringLiteral("/home-%1").arg(++g_counter);
    QDir().mkpath(g_home);
    platform::Sandbox::setHome(g_home);
    ZVCommonVariable::sharedZVCommonVariable().resetForTesting();
    // The media stand-ins: the loudspeaker, nothing near the sensor, the environment's sound
    // input, the Qt movie player and the environment's photo library.
    platform::AudioSession::sharedInstance().resetForTesting();
    platform::Device::currentDevice().resetForTesting();
    platform::AudioRecorder::setInputForTesting({});
    platform::MoviePlayer::setFactory({});
    platform::PhotoLibrary::setFolderForTesting({});
}

void usePhotoLibraryWithOnePicture(int width, int height, unsigned rgb)
{
    // The folder is inside the current test's home, so the next reset leaves it behind.
    const QString folder = g_home + QStringLiteral("/photos");
    QDir().mkpath(folder);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    image.save(folder + QStringLiteral("/picture.png"));
    platform::PhotoLibrary::setFolderForTesting(folder);
}

namespace {
// SetUp sets it to zero and moveClocksAhead adds to it, so repeated moves add up and the app and
// server always get the same offset.
qint64 clockOffset = 0;
}

void ServerTest::SetUp()
{
    // A request an earlier test left unanswered is no try of this test's.
    ZVUnansweredRequests::clear();
    ZVLostChanges::clear();
    ZVCommonMethod::setClockOffset(0);
    clockOffset = 0;
    // Port 0 lets the server take a free port, and baseURL carries that port into every configured
    // URL.
    m_server = std::make_unique<dev::DevServer>();
    ASSERT_TRUE(m_server->start(0));
    ZVConfig::setAllURLs(m_server->baseURL());
}

void ServerTest::TearDown()
{
    // Let answers still in flight arrive before the server goes away.
    processEvents();
    // Connections are cleared between two event passes, so the answers that arrive can be handled
    // before the server stops.
    ZVHttpTool::clearConnections();
    platform::ImageLoader::shared().clearConnections();
    processEvents();
    m_server->stop();
    ZVCommonMethod::setClockOffset(0);
}

void moveClocksAhead(dev::DevServer& server, qint64 ms)
{
    clockOffset += ms;
    ZVCommonMethod::setClockOffset(clockOffset);
    server.setWallClockOffset(clockOffset);
}

// Finds the unfinished replies among the application's QNetworkReply children and keeps the paths
// of those aimed at the server's port or the open API's port.
QStringList ServerTest::pendingReplies() const
{
    // The open API may be reached through a proxy in front of the server (UnreliableNetwork).
    const int proxy = QUrl(ZVConfig::openApiURL()).port();
    QStringList out;
    for (const QNetworkReply* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>())
        if (!reply->isFinished() && (reply->url().port() == m_server->port() || reply->url().port() == proxy))
            out.append(reply->url().path());
    return out;
}

// True when the server has been asked for path more than before times and no request to it is
// still awaited.
bool ServerTest::answeredSince(const QString& path, int before) const
{
    return m_server->requestCount(path) > before && pendingReplies().isEmpty();
}

::testing::AssertionResult ServerTest::answerOnceGone(UnreliableNetwork& network, const QString& path, int before, const QObject* screen,
                                                      const std::function<void()>& leave)
{
    // The QPointer turns null when the screen is destroyed, which is how the second wait sees it
    // go.
    const QPointer<const QObject> gone(screen);
    // The steps run in order: wait until exactly one answer is held, call leave, advance 0.1 s per
    // check until the screen is gone, then release the answers and wait for them to be handled.
    // Each failure names the step that stopped.
    if (!waitUntil([&] { return network.answersHeld() == 1; }, 60000))
        return ::testing::AssertionFailure() << "no answer to " << path.toStdString() << " was held";
    leave();
    if (!waitUntil([&] {
            advance(0.1);
            return gone.isNull();
        }))
        return ::testing::AssertionFailure() << "the screen stayed";
    network.releaseAnswers();
    if (!waitUntil([&] { return answeredSince(path, before); }))
        return ::testing::AssertionFailure() << "the answer to " << path.toStdString() << " was not handled (asked "
                                             << m_server->requestCount(path) << " times, " << before << " before; still awaited: "
                                             << pendingReplies().join(u',').toStdString() << ", held: " << network.answersHeld() << ")";
    return ::testing::AssertionSuccess();
}

// Logs in with source type "1". Only an answer whose state is "1" stores the token and user in the
// shared state; the error callback just ends the wait.
bool ServerTest::signIn(const QString& account, const QString& password)
{
    ZVBaseHTTPParam param = ZVBaseHTTPParam::param();
    param.addDictionary({{QStringLiteral("userId"), account},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("sourceType"), QStringLiteral("1")},
                         {QStringLiteral("sourceDesc"), QString()}});
    bool done = false, ok = false;
    ZVUserHTTPTool::userLoginWithParam(
        param,
        [&](std::shared_ptr<ZVLoginResult> r) {
            done = true;
            ok = r->state == u"1";
            if (ok) {
                auto& state = ZVCommonVariable::sharedZVCommonVariable();
                state.setToken(r->token);
                state.setUser(r->user);
            }
        },
        [&](const ZVError&) { done = true; });
    // If no answer comes within waitUntil's default limit, done stays false and ok stays false.
    waitUntil([&] { return done; });
    return ok;
}

} // namespace zvtest
