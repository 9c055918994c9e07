#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace dev {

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
};

struct DevResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json;charset=UTF-8";
    bool drop = false;  // close the connection part-way through the answer
    static DevResponse json(const QJsonObject& object);
    static DevResponse ok(const QJsonObject& extra = {});
    static DevResponse refuse(const QString& message);
};

enum class Fault { Refusal, Http500, NotJSON, WrongContentType, Drop };

class DevServer;

// The demo data folder of this source tree (tools/devserver/data).
QString defaultDataDir();

// Per-server state shared by the handlers (accounts, tokens, data read from the data folder).
// Handlers run one at a time under the server's lock.
struct DevState {
    QString dataDir;
    QJsonObject accounts;                  // account name → account record (data/accounts.json)
    std::map<QString, QString> tokens;     // token → userId
    std::map<QString, QJsonObject> store;  // free-form per-feature state, keyed by feature
    qint64 uploadBlockSize = 10485760;     // the upload protocol's block; tests make it smaller
    QJsonObject loadData(const QString& relativePath) const;
    // The account record whose user has this id, or an empty object.
    QJsonObject accountByUserId(const QString& userId) const;
    QString issueToken(const QString& userId);
    // userId of a valid token, else a null text.
    QString userForToken(const QString& token) const;
};

using Handler = std::function<DevResponse(const DevRequest&, DevState&)>;

// Handler files register themselves with one of these at static-initialisation time.
struct DevRegistrar {
    explicit DevRegistrar(std::function<void(DevServer&)> install);
};

class DevServer {
public:
    explicit DevServer(const QString& dataDir = defaultDataDir());
    ~DevServer();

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

    // The next request to the path gets this answer or fault instead of its handler's.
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

    // Runs f with the state under the server's lock.
    void withState(const std::function<void(DevState&)>& f);
    const QByteArray& requestKey() const { return m_key; }
    const QByteArray& requestIV() const { return m_iv; }
    const QByteArray& uploadSecret() const { return m_uploadSecret; }

    // What the HTTP thread calls for each request; public so that the request fuzz target can
    // drive the handling without a socket.
    void handlePost(const httplib::Request& req, httplib::Response& res);
    void handleGet(const httplib::Request& req, httplib::Response& res);

private:
    void log(DevRequest request);
    bool takeQueued(const QString& path, DevResponse& out);
    static void apply(const DevResponse& r, httplib::Response& res);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::recursive_mutex m_mutex;
    DevState m_state;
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
