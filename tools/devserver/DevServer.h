#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class QTemporaryDir;

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace dev {

class DevHttpListener;

// A file part of a multipart request.
struct DevFile {
    QByteArray name;
    QByteArray filename;
    QByteArray contentType;
    QByteArray content;
};

// One request as the server saw it.
struct DevRequest {
    QString path;          // without leading slashes, e.g. "system/login"
    QString rawPath;       // as posted, e.g. "//system/sendBindMobileMessage"
    QByteArray rawBody;
    QList<QPair<QByteArray, QByteArray>> form;  // the form fields in the order posted, decoded once
    QList<DevFile> files;  // the file parts of a multipart request
    QJsonObject keys;      // the decrypted business keys (open API only)
    QByteArray policyJson; // the decrypted JSON text (open API only)
    QMap<QString, QString> headers;
    QString method;
    // The same envelope as one the school applied (or a test fault cut) while it is good: a
    // client sending it again, most often after its connection closed before the whole answer was
    // in. It gets the earlier answer and is not applied again.
    bool repeated = false;
};

struct DevResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json;charset=UTF-8";
    bool drop = false;  // close the connection part-way through the answer
    // Queued: the request is applied as usual, then its connection closes before a byte of the
    // answer is out.
    bool unanswered = false;
    // A refusal normally writes nothing; this one keeps its writes (a test-ordered fault counting down).
    bool keepWrites = false;
    static DevResponse json(const QJsonObject& object);
    static DevResponse ok(const QJsonObject& extra = {});
    static DevResponse refuse(const QString& message);
    // A file's bytes, or 404 when there is no such file; a file that is there but cannot be read
    // now (the school out of descriptors) is answered 503, for the client to try again, never 404.
    static DevResponse fileAt(const QString& path, const QByteArray& contentType);
    // An answer that must leave the school as it was: an HTTP error, a dropped connection, or
    // a JSON answer whose state says no.
    bool isRefusal() const;
};

// Drop: the answer is cut part-way, nothing applied; the same envelope sent again is a new attempt
// (the user's next try after an answer that never came goes in it). DropAfterApplying: the handler
// runs and keeps its writes, then the connection closes before a byte of the answer is out; a
// client sending the same envelope again is given the answer it lost, never the next queued
// answer (as any envelope the school applied is answered; see DevServer). The raw paths (uploads,
// pushes, the question bank) carry no envelope, so a repeat there is new.
enum class Fault { Refusal, Http500, NotJSON, WrongContentType, Drop, DropAfterApplying };

class DevServer;
class DevDatabase;

// The demo data folder of this source tree (tools/devserver/data).
QString defaultDataDir();

// Per-server state shared by the handlers: the school's database, the server's clock, and what
// the server keeps only while it runs (faults a test ordered for the upload server).
// Handlers run one at a time under the server's lock.
struct DevState {
    QString dataDir;
    QString filesDir;                      // stored uploads, beside the database
    DevDatabase* db = nullptr;
    qint64 uploadBlockSize = 10485760;     // the upload protocol's block; tests make it smaller
    // The server's clock in milliseconds since the epoch: the real time, unless a test set it.
    std::optional<qint64> clockFixed;
    // How far a test moved the machine's clock (DevServer::setWallClockOffset).
    qint64 wallClockOffset = 0;
    qint64 now() const;
    // The machine's clock, by which envelopes are judged.
    qint64 wallClock() const;
    QJsonObject loadData(const QString& relativePath) const;
    // The sign-in side of the school, for tests and the handlers that only need these.
    QString issueToken(const QString& userId);
    // userId of a valid token, else a null text.
    QString userForToken(const QString& token) const;
};

// Where the school's database lives. An empty file: a private one in a temporary folder,
// removed with the server (tests). `reset`: start afresh from the demo data.
struct DevServerOptions {
    QString databaseFile;
    bool reset = false;
    // How long a client may take to send one request, head and body: a slower one is cut off.
    int requestDeadlineMs = 15000;
    // The largest request body taken, when not DevServer::kBodyLimit (tests try the cap with a small one).
    std::optional<size_t> bodyLimit = std::nullopt;
    // The largest open-API envelope taken, when not DevServer::kEnvelopeLimit.
    std::optional<size_t> envelopeLimit = std::nullopt;
};

using Handler = std::function<DevResponse(const DevRequest&, DevState&)>;

// Handler files register themselves with one of these at static-initialisation time.
struct DevRegistrar {
    explicit DevRegistrar(std::function<void(DevServer&)> install);
};

class DevServer {
public:
    explicit DevServer(const QString& dataDir = defaultDataDir(), const DevServerOptions& options = {});
    ~DevServer();

    // The largest request body taken; a larger one is answered 413.
    static constexpr size_t kBodyLimit = size_t(64) * 1024 * 1024;
    // The largest body of an open-API envelope taken: many times what the app's largest request
    // comes to (a task's 3001-character description with its files and words is some tens of
    // kilobytes), and far short of a body that would hold the school while it is decrypted and
    // read. A larger one is answered 413 with the school's refusal ("请求过大") before a byte of
    // it is read. The upload paths (raw handlers) keep kBodyLimit.
    static constexpr size_t kEnvelopeLimit = size_t(1024) * 1024;

    // Listens on the loopback address; port 0 picks a free one. False when it cannot listen.
    bool start(int port = 0, const QString& host = QStringLiteral("127.0.0.1"));
    void stop();
    int port() const { return m_port; }
    QString baseURL() const;

    // An open-API path: the envelope is checked (a bad sign or policy gets HTTP 400) and the
    // handler receives the decrypted keys.
    void registerHandler(const QString& path, Handler handler);
    // Any other POST path (uploads): the handler sees the raw request.
    void registerRawHandler(const QString& path, Handler handler);
    // GET paths under a prefix (files, pages, audio).
    void registerGetHandler(const QString& prefix, Handler handler);

    // The next request to the path gets this answer or fault instead of its handler's (a client's
    // repeat of that request gets it too; see Fault).
    void queueAnswer(const QString& path, const QJsonObject& answer);
    void queueFault(const QString& path, Fault fault, const QString& message = {});
    void queueResponse(const QString& path, const DevResponse& response);

    // The log of recent requests, for tests: the latest kRequestLogLimit requests (fewer when
    // their bodies pass kRequestLogBytes), so that a long run cannot grow it without end. Values
    // of password keys are kept only as secretDigest() of the value, and the encrypted policy
    // that carried them is dropped.
    static constexpr size_t kRequestLogLimit = 1000;
    static constexpr qint64 kRequestLogBytes = 32 * 1024 * 1024;
    void setRequestLogLimit(size_t requests);
    QString secretDigest(const QString& value) const;
    // The keys as the log keeps them: every password value replaced by its digest.
    QJsonObject withoutSecrets(const QJsonObject& keys) const;
    std::vector<DevRequest> requests() const;
    std::vector<DevRequest> requests(const QString& path) const;
    DevRequest lastRequest(const QString& path) const;
    int requestCount(const QString& path) const;
    void clearRequests();

    // Runs f with the state under the server's lock, in one transaction.
    void withState(const std::function<void(DevState&)>& f);
    // The server's clock: set to a moment, moved on, or back to the real time.
    void setClock(qint64 msSinceEpoch);
    void advanceClock(qint64 ms);
    void useRealClock();
    qint64 now() const;
    QString databaseFile() const;
    const QByteArray& requestKey() const { return m_key; }
    const QByteArray& requestIV() const { return m_iv; }
    const QByteArray& uploadSecret() const { return m_uploadSecret; }

    // What the HTTP thread calls for each request; public so that the request fuzz target can
    // drive the handling without a socket.
    void handlePost(const httplib::Request& req, httplib::Response& res);
    void handleGet(const httplib::Request& req, httplib::Response& res);

    // An open-API envelope is good while its `time` lies within this of the school's time
    // either way; an older or later one is refused and applies nothing. The time a test sets
    // (setClock) is the school's calendar, for publishing and deadlines; the phone stamps its
    // envelopes with its own clock, which no test moves, so their age is judged by the
    // machine's clock (the school's own when no test set it).
    static constexpr qint64 kEnvelopeWindowMs = 15 * 60 * 1000;
    // While an envelope is good, the school knows it again (path, policy, sign, time): a request
    // that wrote to the school, or that a test fault left unanswered once applied, is answered
    // again with its first answer and never applied twice, however its answer was lost (a transport sends a request
    // again when its connection closes before a byte of the answer; a user tries again after an
    // answer that never came). The school keeps them in its database, written with the change they
    // answer, through a restart, and forgets them once their envelope is out of date.
    size_t keptAnswers() const;
    // A school that keeps no answers applies an envelope sent again as a new request (tests of a
    // client that must not rely on the kept answers).
    void setKeepsAnswers(bool keeps);
    // Moves the machine's clock, by which envelopes are judged, by that many milliseconds: with
    // the phone's moved alike, a test lets an envelope's window pass. 0 for none.
    void setWallClockOffset(qint64 ms);

private:
    void log(DevRequest request);
    bool takeQueued(const QString& path, DevResponse& out);
    // Answers an envelope that is out of date, or has no time; true when it did.
    bool refusedForAge(const DevRequest& request, qint64 stamped, qint64 wallClock, httplib::Response& res);
    static void apply(const DevResponse& r, httplib::Response& res);
    // Answers a request whose body is not taken, and ends its connection.
    static void refuseBody(httplib::Response& res, int status);
    // Answers an open-API envelope too large to be read, and ends its connection.
    static void refuseEnvelope(httplib::Response& res);
    // Whether a request's body is an open-API envelope: a POST to any path but an upload's.
    bool carriesEnvelope(const std::string& method, const std::string& path) const;
    // The largest body of the request's path taken: an envelope's, or any body's.
    size_t bodyLimitOf(const httplib::Request& req) const;
    // How a request is refused by its head alone, before a byte of its body is read: 413 for a
    // Content-Length over its limit, 400 for one that is no count of bytes; 0 when it is not.
    int unreadRefusal(const httplib::Request& req) const;
    // Runs a handler in one transaction: a refusal, an error answer or a failed statement
    // leaves the database as it was. `wrote`, when given, runs in that transaction after a
    // handler that changed the school, before it is committed.
    DevResponse transact(const Handler& handler, const DevRequest& request,
                         const std::function<void(const DevResponse&)>& wrote = {});

    std::unique_ptr<httplib::Server> m_server;  // answers; m_listener accepts and times the requests
    std::unique_ptr<DevHttpListener> m_listener;
    int m_requestDeadlineMs = 15000;
    size_t m_bodyLimit = kBodyLimit;
    size_t m_envelopeLimit = kEnvelopeLimit;
    // The raw handlers' paths, read by the connections before a request takes the server's lock
    // (which a long request holds): a body is judged before it is read.
    mutable std::mutex m_rawPathsMutex;
    std::set<QString> m_rawPaths;
    int m_port = 0;
    bool m_keepsAnswers = true;
    mutable std::recursive_mutex m_mutex;
    DevState m_state;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    std::unique_ptr<DevDatabase> m_db;
    std::map<QString, Handler> m_handlers;
    std::map<QString, Handler> m_rawHandlers;
    std::vector<std::pair<QString, Handler>> m_getHandlers;
    std::map<QString, std::deque<DevResponse>> m_queued;
    std::deque<DevRequest> m_requests;
    qint64 m_requestBytes = 0;
    size_t m_requestLogLimit = kRequestLogLimit;
    QByteArray m_secretSalt;
    QByteArray m_key, m_iv, m_uploadSecret;
};

} // namespace dev
