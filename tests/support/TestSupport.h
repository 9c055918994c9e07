#pragma once
#include "DevServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ui {
class WebView;
}

namespace zvtest {

class UnreliableNetwork;

// How long a test waits for the school's answer: the limit only ends a wait that failed, and a
// machine busy with other tests takes many times a request's usual time.
constexpr int kAnswerWaitMs = 30000;
// Runs the event loop (and the virtual clock's due work) until pred holds or the real-time
// limit passes. Only network answers are waited for this way; delays use the virtual clock.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = kAnswerWaitMs);
// Lets queued main-thread work run once.
void processEvents();
// Moves the virtual clock forward, running what falls due.
void advance(double seconds);
// How long a test waits for a web page's load, its failure or a script's answer: the web engine,
// which a machine busy with other tests slows far more than the school's answers.
constexpr int kPageWaitMs = 60000;
// What the script reads from the page (by default its text), asked once and waited for; nothing
// when no answer came in time. A late answer lands nowhere, so a caller may poll with it.
std::optional<QString> pageText(ui::WebView* web, const QString& script = QStringLiteral("document.body ? document.body.innerText : ''"),
                 int timeoutMs = kPageWaitMs);

// The bytes behind an address (a non-null empty array for an empty body), or a null array
// when the request failed.
QByteArray download(const QString& url);

// Small coloured pictures "p0.png", "p1.png"… (ten by default) and a one-second video "v.mp4"
// in the folder, for screens that pick from the photo library.
void fillPhotoLibrary(const QString& folder, int pictures = 10, bool video = true);
// A slim mpeg4 clip of ffmpeg's moving test picture, with a 440 Hz tone in AAC when `sound`;
// true when ffmpeg made it.
bool writeClip(const QString& path, double seconds, bool sound, int width = 64, int height = 48, int rate = 10);

// A fresh data folder for the running test, with the signed-in state, settings and keychain
// forgotten, as in a new process.
void resetAppState();
QString testHome();
// Makes the photo library (and the camera stand-in) a folder of the test's own with one picture
// of that size and colour; the next test starts with the environment's library again.
void usePhotoLibraryWithOnePicture(int width, int height, unsigned rgb);

// While it lives, no file of this process may reach past `bytes` (RLIMIT_FSIZE, with SIGXFSZ
// ignored), root's too: a write that crosses the mark takes the bytes before it and the next one
// fails, as on a disk that fills in the middle of a file. It holds every file the process writes,
// so it should live only around the write under test.
class DiskFullAt {
public:
    explicit DiskFullAt(qint64 bytes);
    ~DiskFullAt();
    DiskFullAt(const DiskFullAt&) = delete;
    DiskFullAt& operator=(const DiskFullAt&) = delete;

private:
    quint64 m_soft = 0;
    quint64 m_hard = 0;
    void (*m_handler)(int) = nullptr;
};

// The local server, in-process on a free loopback port, with every client address pointed at it.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    dev::DevServer& server() { return *m_server; }
    // Signs in through the real envelope as a demo account; true when the server accepted it.
    bool signIn(const QString& account, const QString& password = QStringLiteral("123456"));
    // The paths of the replies the app still waits for from this test's server.
    QStringList pendingReplies() const;
    // True once the path has been asked more than `before` times (a count taken before the
    // request went out, never one an earlier case moved) and every reply of this test's server
    // has been handled: a reply is marked finished just before its handler runs, in the same call.
    bool answeredSince(const QString& path, int before) const;
    // A change answered after the screen that sent it has gone: waits until the network holds
    // the answer to the path (asked `before` times until then), has the user leave (`leave`),
    // moves the clock until the screen is no more, then lets the answer go and waits until the
    // app has handled it. False, saying at which step, when a step does not come.
    ::testing::AssertionResult answerOnceGone(UnreliableNetwork& network, const QString& path, int before, const QObject* screen,
                                              const std::function<void()>& leave);

private:
    std::unique_ptr<dev::DevServer> m_server;
};

// Moves the phone's clock and the machine's, by which `server` judges envelopes, that far ahead
// together; ServerTest puts both back for the next test.
void moveClocksAhead(dev::DevServer& server, qint64 ms);

} // namespace zvtest
