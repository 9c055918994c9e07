#include "DevServer.h"
#include "DevCrypto.h"
#include "DevDemoMedia.h"
#include "DevEnvelopeFields.h"
#include "DevHttpListener.h"
#include "model/DevDatabase.h"
#include "model/DevEnvelopeStore.h"
#include "model/DevSchoolStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <QtGlobal>

#include <httplib.h>

#include <algorithm>

namespace dev {

namespace {

std::vector<std::function<void(DevServer&)>>& installers()
{
    static std::vector<std::function<void(DevServer&)>> list;
    return list;
}

QByteArray setting(const char* env, const char* fallback)
{
    const QByteArray v = qgetenv(env);
    return v.size() == 16 ? v : QByteArray(fallback);
}

// The file a request path names inside a folder, or an empty text when there is none or the
// path leads out of the folder ("..", a symbolic link pointing elsewhere).
QString fileInside(const QString& folder, const QString& relative)
{
    const QString root = QDir(folder).canonicalPath();
    if (root.isEmpty())
        return {};
    const QString target = QFileInfo(root + u'/' + relative).canonicalFilePath();
    return target.startsWith(root + u'/') ? target : QString();
}

bool isSecretKey(const QString& key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive) || key.contains(QLatin1String("pwd"), Qt::CaseInsensitive);
}

// What a logged request costs to keep, roughly.
qint64 loggedBytes(const DevRequest& r)
{
    qint64 n = r.rawBody.size() + r.policyJson.size() + 256;
    for (const auto& [k, v] : r.form)
        n += k.size() + v.size();
    for (const DevFile& f : r.files)
        n += f.content.size() + f.name.size() + f.filename.size();
    return n;
}

QString normalise(const std::string& path)
{
    QString p = QString::fromStdString(path);
    while (p.startsWith(u'/'))
        p.remove(0, 1);
    return p;
}

} // namespace

DevRegistrar::DevRegistrar(std::function<void(DevServer&)> install) { installers().push_back(std::move(install)); }

DevResponse DevResponse::json(const QJsonObject& object)
{
    DevResponse r;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

DevResponse DevResponse::ok(const QJsonObject& extra)
{
    QJsonObject o = extra;
    o.insert(QStringLiteral("state"), QStringLiteral("1"));
    if (!o.contains(QStringLiteral("message")))
        o.insert(QStringLiteral("message"), QStringLiteral("操作成功"));
    return json(o);
}

bool DevResponse::isRefusal() const
{
    if (drop || status != 200)
        return true;
    if (!contentType.startsWith("application/json"))
        return false;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QJsonValue state = answer.value(QStringLiteral("state"));
    // The upload server says no with "Status": false; its avatar path with "Status": 0.
    const QJsonValue status = answer.value(QStringLiteral("Status"));
    return state == QJsonValue(QStringLiteral("0")) || state == QJsonValue(0) || status == QJsonValue(false) || status == QJsonValue(0);
}

DevResponse DevResponse::refuse(const QString& message)
{
    return json({{QStringLiteral("state"), QStringLiteral("0")}, {QStringLiteral("message"), message}});
}

DevResponse DevResponse::fileAt(const QString& path, const QByteArray& contentType)
{
    DevResponse r;
    QFile f(path);
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
        r.body = f.readAll();
        r.contentType = contentType;
        return r;
    }
    r.status = QFileInfo(path).isFile() ? 503 : 404;
    r.body = r.status == 404 ? "not found" : "unavailable, try again";
    r.contentType = "text/plain";
    return r;
}

QJsonObject DevState::loadData(const QString& relativePath) const
{
    QFile f(dataDir + u'/' + relativePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

qint64 DevState::now() const { return clockFixed ? *clockFixed : wallClock(); }

qint64 DevState::wallClock() const { return QDateTime::currentMSecsSinceEpoch() + wallClockOffset; }

QString DevState::issueToken(const QString& userId) { return DevSchoolStore(*this).issueToken(userId); }

QString DevState::userForToken(const QString& token) const { return DevSchoolStore(*this).userForToken(token); }

DevServer::DevServer(const QString& dataDir, const DevServerOptions& options)
    : m_key(setting("ZARVO_REQUEST_KEY", "Zv2016OpenApiKey"))
    , m_iv(setting("ZARVO_REQUEST_IV", "Zv2016OpenApiIv0"))
    , m_uploadSecret(setting("ZARVO_UPLOAD_SECRET", "ZvUploadSign2016"))
{
    // A fresh salt per server: the log's digests say which password was sent without keeping it.
    m_secretSalt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_secretSalt.data()), 4);
    m_state.dataDir = dataDir;
    m_requestDeadlineMs = options.requestDeadlineMs;
    m_bodyLimit = options.bodyLimit.value_or(kBodyLimit);
    m_envelopeLimit = options.envelopeLimit.value_or(kEnvelopeLimit);
    QString file = options.databaseFile;
    if (file.isEmpty()) {
        m_privateDir = std::make_unique<QTemporaryDir>();
        file = m_privateDir->filePath(QStringLiteral("school.sqlite"));
    }
    m_state.filesDir = file + QStringLiteral(".files");
    if (options.reset)
        QDir(m_state.filesDir).removeRecursively();
    QDir().mkpath(m_state.filesDir);
    m_db = std::make_unique<DevDatabase>(file, m_state, options.reset);
    for (const auto& install : installers())
        install(*this);
}

DevServer::~DevServer()
{
    stop();
    m_state.db = nullptr;
    m_db.reset();
}

QString DevServer::databaseFile() const { return m_db->file(); }

void DevServer::setClock(qint64 msSinceEpoch)
{
    std::lock_guard lock(m_mutex);
    m_state.clockFixed = msSinceEpoch;
}

void DevServer::advanceClock(qint64 ms)
{
    std::lock_guard lock(m_mutex);
    m_state.clockFixed = m_state.now() + ms;
}

void DevServer::useRealClock()
{
    std::lock_guard lock(m_mutex);
    m_state.clockFixed.reset();
}

qint64 DevServer::now() const
{
    std::lock_guard lock(m_mutex);
    return m_state.now();
}

bool DevServer::start(int port, const QString& host)
{
    m_server = std::make_unique<httplib::Server>();
    m_server->set_payload_max_length(m_bodyLimit);
    // A body said to be over the cap, or of a length that is no count of bytes ("-1"), is not
    // read at all, whatever the method: the answer goes at once and ends the connection. The
    // library would otherwise wait to skip a length it cannot have.
    m_server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const int refusal = unreadRefusal(req);
        if (refusal == 413 && carriesEnvelope(req.method, req.path))
            refuseEnvelope(res);
        else if (refusal)
            refuseBody(res, refusal);
        return refusal ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
    });
    // The body is read here rather than by the library, which turns away form bodies beyond
    // 8 KB: a published task's description alone (3001 characters) comes to more once encrypted.
    m_server->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
        httplib::Request whole = req;
        size_t received = 0;
        const bool envelope = carriesEnvelope(req.method, req.path);
        const size_t limit = bodyLimitOf(req);
        const auto within = [&](size_t length) { return (received += length) <= limit; };
        bool complete;
        if (req.is_multipart_form_data()) {
            auto current = whole.files.end();
            complete = content(
                [&](const httplib::MultipartFormData& part) {
                    current = whole.files.emplace(part.name, part);
                    return true;
                },
                [&](const char* data, size_t length) {
                    if (!within(length))
                        return false;
                    if (current != whole.files.end())
                        current->second.content.append(data, length);
                    return true;
                });
        } else {
            complete = content([&](const char* data, size_t length) {
                if (!within(length))
                    return false;
                whole.body.append(data, length);
                return true;
            });
        }
        if (!complete) {
            // Over the cap (a chunked body grew past it), or a body that did not come whole: no
            // handler sees part of a request, and what is left of it is never read as requests.
            if (received > limit && envelope)
                refuseEnvelope(res);
            else
                refuseBody(res, res.status == 413 || received > limit ? 413 : 400);
            return;
        }
        handlePost(whole, res);
    });
    m_server->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { handleGet(req, res); });
    m_listener = std::make_unique<DevHttpListener>(
        *m_server, std::chrono::milliseconds(m_requestDeadlineMs), [this](const httplib::Request& req) { return unreadRefusal(req) != 0; },
        m_bodyLimit);
    m_port = m_listener->listen(host.toStdString(), port);
    if (m_port <= 0) {
        m_listener.reset();
        m_server.reset();
        return false;
    }
    return true;
}

void DevServer::stop()
{
    if (m_listener) {
        m_listener->shutdown();
        m_listener.reset();
        m_server.reset();
    }
}

QString DevServer::baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

// Two handler files answering one path would leave only the later one answering, depending on
// the order of static initialisation; say so loudly. A raw handler is consulted before an
// envelope one, so the two kinds share one set of paths.
void DevServer::registerHandler(const QString& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    if (m_handlers.count(path) || m_rawHandlers.count(path))
        qWarning("DevServer: path \"%s\" is registered twice; the later handler answers", qUtf8Printable(path));
    m_handlers[path] = std::move(handler);
}

void DevServer::registerRawHandler(const QString& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    if (m_handlers.count(path) || m_rawHandlers.count(path))
        qWarning("DevServer: path \"%s\" is registered twice; the later handler answers", qUtf8Printable(path));
    m_rawHandlers[path] = std::move(handler);
    std::lock_guard paths(m_rawPathsMutex);
    m_rawPaths.insert(path);
}

bool DevServer::carriesEnvelope(const std::string& method, const std::string& path) const
{
    // A POST to a path of no handler is refused once read; it is held to an envelope's size too.
    if (method != "POST")
        return false;
    std::lock_guard lock(m_rawPathsMutex);
    return !m_rawPaths.count(normalise(path));
}

size_t DevServer::bodyLimitOf(const httplib::Request& req) const
{
    return carriesEnvelope(req.method, req.path) ? std::min(m_envelopeLimit, m_bodyLimit) : m_bodyLimit;
}

int DevServer::unreadRefusal(const httplib::Request& req) const
{
    if (!req.has_header("Content-Length"))
        return 0;
    const std::string length = req.get_header_value("Content-Length");
    const bool digits = !length.empty() && std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return 400;
    return length.size() <= 19 && std::stoull(length) <= bodyLimitOf(req) ? 0 : 413;
}

void DevServer::registerGetHandler(const QString& prefix, Handler handler)
{
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_getHandlers)
        if (entry.first == prefix)
            qWarning("DevServer: GET prefix \"%s\" is registered twice; the earlier handler answers", qUtf8Printable(prefix));
    m_getHandlers.emplace_back(prefix, std::move(handler));
}

void DevServer::queueAnswer(const QString& path, const QJsonObject& answer) { queueResponse(path, DevResponse::json(answer)); }

void DevServer::queueFault(const QString& path, Fault fault, const QString& message)
{
    DevResponse r;
    switch (fault) {
    case Fault::Refusal:
        r = DevResponse::refuse(message.isNull() ? QStringLiteral("操作失败") : message);
        break;
    case Fault::Http500:
        r.status = 500;
        r.body = "{\"state\":\"0\",\"message\":\"server error\"}";
        break;
    case Fault::NotJSON:
        r.body = "<html>not json</html>";
        r.contentType = "text/html";
        break;
    case Fault::WrongContentType:
        r.body = "{\"state\":\"1\"}";
        r.contentType = "image/png";
        break;
    case Fault::Drop:
        r.drop = true;
        break;
    case Fault::DropAfterApplying:
        r.unanswered = true;
        break;
    }
    // Only an envelope tells a repeat from a new request: a raw path's repeat would be applied again.
    if (fault == Fault::DropAfterApplying) {
        std::lock_guard lock(m_mutex);
        if (m_rawHandlers.count(path))
            qWarning("DropAfterApplying on %s, which carries no envelope: a repeat is applied again", qPrintable(path));
    }
    queueResponse(path, r);
}

void DevServer::queueResponse(const QString& path, const DevResponse& response)
{
    std::lock_guard lock(m_mutex);
    m_queued[path].push_back(response);
}

bool DevServer::takeQueued(const QString& path, DevResponse& out)
{
    auto it = m_queued.find(path);
    if (it == m_queued.end() || it->second.empty())
        return false;
    out = it->second.front();
    it->second.pop_front();
    return true;
}

void DevServer::setKeepsAnswers(bool keeps)
{
    std::lock_guard lock(m_mutex);
    m_keepsAnswers = keeps;
}

void DevServer::setWallClockOffset(qint64 ms)
{
    std::lock_guard lock(m_mutex);
    m_state.wallClockOffset = ms;
}

size_t DevServer::keptAnswers() const
{
    std::lock_guard lock(m_mutex);
    return size_t(DevEnvelopeStore(m_state).count());
}

bool DevServer::refusedForAge(const DevRequest& request, qint64 stamped, qint64 wallClock, httplib::Response& res)
{
    if (stamped >= wallClock - kEnvelopeWindowMs && stamped <= wallClock + kEnvelopeWindowMs)
        return false;
    // A request captured and sent again much later, or from a phone whose clock is far off.
    log(request);
    apply(DevResponse::refuse(QStringLiteral("请求已过期，请校准手机时间后重试")), res);
    return true;
}

void DevServer::setRequestLogLimit(size_t requests)
{
    std::lock_guard lock(m_mutex);
    m_requestLogLimit = qMax<size_t>(requests, 1);
    while (m_requests.size() > m_requestLogLimit) {
        m_requestBytes -= loggedBytes(m_requests.front());
        m_requests.pop_front();
    }
}

QString DevServer::secretDigest(const QString& value) const
{
    return QStringLiteral("secret:")
        + QString::fromLatin1(QMessageAuthenticationCode::hash(value.toUtf8(), m_secretSalt, QCryptographicHash::Sha256).toHex());
}

QJsonObject DevServer::withoutSecrets(const QJsonObject& keys) const
{
    QJsonObject out = keys;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it.value().isObject())
            it.value() = withoutSecrets(it.value().toObject());
        else if (isSecretKey(it.key()))
            it.value() = secretDigest(it.value().isString() ? it.value().toString()
                                                            : QString::fromUtf8(QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact)));
    }
    return out;
}

void DevServer::log(DevRequest r)
{
    const QJsonObject policy = r.keys.isEmpty() ? QJsonDocument::fromJson(r.policyJson).object() : r.keys;
    const QJsonObject kept = withoutSecrets(policy);
    if (kept != policy) {
        // The policy, the form and the body all carry the password, in the clear or encrypted
        // with a key the server knows: the log keeps the digests instead.
        if (!r.keys.isEmpty())
            r.keys = kept;
        r.policyJson = QJsonDocument(kept).toJson(QJsonDocument::Compact);
        r.rawBody.clear();
        for (auto& [k, v] : r.form)
            if (k == "policy")
                v.clear();
    }
    m_requestBytes += loggedBytes(r);
    m_requests.push_back(std::move(r));
    while (m_requests.size() > 1 && (m_requests.size() > m_requestLogLimit || m_requestBytes > kRequestLogBytes)) {
        m_requestBytes -= loggedBytes(m_requests.front());
        m_requests.pop_front();
    }
}

std::vector<DevRequest> DevServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

std::vector<DevRequest> DevServer::requests(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<DevRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

DevRequest DevServer::lastRequest(const QString& path) const
{
    const auto list = requests(path);
    return list.empty() ? DevRequest{} : list.back();
}

int DevServer::requestCount(const QString& path) const { return int(requests(path).size()); }

void DevServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_requestBytes = 0;
}

void DevServer::withState(const std::function<void(DevState&)>& f)
{
    std::lock_guard lock(m_mutex);
    if (m_db->inTransaction()) {
        f(m_state);
        return;
    }
    m_db->begin();
    try {
        f(m_state);
    } catch (...) {
        m_db->rollback();
        throw;
    }
    m_db->commit();
}

DevResponse DevServer::transact(const Handler& handler, const DevRequest& request,
                                const std::function<void(const DevResponse&)>& wrote)
{
    // Whatever went wrong, the transaction ends here: left open, it would hold the write lock
    // and keep every later request from writing.
    const auto failed = [&](const char* why) {
        if (m_db->inTransaction())
            m_db->rollback();
        qWarning("zarvo-devserver: %s failed: %s", qUtf8Printable(request.path), why);
        DevResponse error;
        error.status = 500;
        error.body = "{\"state\":\"0\",\"message\":\"服务器内部错误\"}";
        return error;
    };
    DevResponse response;
    try {
        m_db->begin();
        const qint64 before = wrote ? m_db->changes() : 0;
        response = handler(request, m_state);
        if (response.isRefusal() && !response.keepWrites) {
            m_db->rollback();
        } else {
            if (wrote && m_db->changes() != before)
                wrote(response);
            m_db->commit();
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    } catch (...) {
        return failed("an exception of no known kind");
    }
    return response;
}

void DevServer::apply(const DevResponse& r, httplib::Response& res)
{
    if (r.unanswered)
        DevHttpListener::cutConnection();
    if (r.drop) {
        // Promise a body, then fail to provide it: the client sees the connection end early.
        res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    res.status = r.status;
    res.set_content(r.body.toStdString(), r.contentType.toStdString());
}

void DevServer::refuseBody(httplib::Response& res, int status)
{
    // The rest of a refused body may still be coming, and would be read as requests of its
    // own: the connection ends with this answer. The library keeps a connection while answers
    // go out whole, so this one reports its body short once it has written all of it.
    const std::string text = status == 413 ? "request body too large" : "bad request body";
    res.status = status;
    res.set_header("Connection", "close");
    res.set_content_provider(text.size(), "text/plain", [text](size_t offset, size_t length, httplib::DataSink& sink) {
        sink.write(text.data() + offset, length);
        return false;
    });
}

void DevServer::refuseEnvelope(httplib::Response& res)
{
    // The status and the closing of every body the server does not take, with the school's own
    // refusal in it, which a client that reads the body shows.
    const std::string text = DevResponse::refuse(QStringLiteral("请求过大")).body.toStdString();
    res.status = 413;
    res.set_header("Connection", "close");
    res.set_content_provider(text.size(), "application/json;charset=UTF-8", [text](size_t offset, size_t length, httplib::DataSink& sink) {
        sink.write(text.data() + offset, length);
        return false;
    });
}

void DevServer::handlePost(const httplib::Request& req, httplib::Response& res)
{
    DevRequest dr;
    dr.method = QStringLiteral("POST");
    dr.rawPath = QString::fromStdString(req.target.substr(0, req.target.find('?')));
    dr.path = normalise(req.path);
    dr.rawBody = QByteArray::fromStdString(req.body);
    for (const auto& [k, v] : req.headers)
        dr.headers.insert(QString::fromStdString(k).toLower(), QString::fromStdString(v));
    const bool isForm = QString::fromStdString(req.get_header_value("Content-Type")).startsWith(u"application/x-www-form-urlencoded");
    if (isForm) {
        for (const QByteArray& pair : dr.rawBody.split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            dr.form.append({percentDecode(pair.left(eq), true), eq < 0 ? QByteArray() : percentDecode(pair.mid(eq + 1), true)});
        }
    } else {
        // Multipart bodies (uploads) arrive already split by the HTTP library.
        for (const auto& [name, file] : req.files) {
            if (file.filename.empty())
                dr.form.append({QByteArray::fromStdString(name), QByteArray::fromStdString(file.content)});
            else
                dr.files.append({QByteArray::fromStdString(name), QByteArray::fromStdString(file.filename),
                                 QByteArray::fromStdString(file.content_type), QByteArray::fromStdString(file.content)});
        }
    }

    std::lock_guard lock(m_mutex);
    Handler raw;
    if (auto it = m_rawHandlers.find(dr.path); it != m_rawHandlers.end())
        raw = it->second;
    // What an envelope says tells one request from every other: a client that sends the same
    // keys at the same time again (its transport does when a connection closes before a byte of
    // the answer), however it spells them, means the same request, which must not be applied twice.
    QByteArray identity;
    qint64 stamped = 0;
    const qint64 wallClock = m_state.wallClock();
    if (!raw) {
        // The open-API envelope: policy (escaped twice), sign, time.
        QByteArray policy, sign, time;
        for (const auto& [k, v] : dr.form) {
            if (k == "policy")
                policy = v;
            else if (k == "sign")
                sign = v;
            else if (k == "time")
                time = v;
        }
        const QByteArray base64 = percentDecode(policy, false);
        const auto cipher = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        bool ok = false;
        const QByteArray json = cipher ? aesCbcDecrypt(*cipher, m_key, m_iv, &ok) : QByteArray();
        if (!ok || md5Hex(json) != sign) {
            dr.policyJson = json;
            log(dr);
            res.status = 400;
            res.set_content(ok ? "bad sign" : "bad policy", "text/plain");
            return;
        }
        dr.policyJson = json;
        const PolicyKeys keys = policyKeys(json);
        dr.keys = keys.keys;
        const EnvelopeTime when = envelopeTime(time);
        if (const std::optional<QString> fault = keys.fault ? keys.fault : when.fault ? when.fault : keysFault(dr.keys)) {
            log(dr);
            apply(DevResponse::refuse(*fault), res);
            return;
        }
        if (refusedForAge(dr, when.value, wallClock, res))
            return;
        stamped = when.value;
        identity = envelopeIdentity(dr.path, dr.keys, stamped);
        const std::optional<DevResponse> earlier
            = m_keepsAnswers ? DevEnvelopeStore(m_state).answered(identity, wallClock) : std::nullopt;
        if (earlier) {
            dr.repeated = true;
            log(dr);
            apply(*earlier, res);
            return;
        }
    }
    log(dr);

    // A request that read the school may be read again, and so may one cut before it was applied;
    // one that wrote, or that was applied and then left unanswered by a test's fault, is
    // answered as the first time. What it wrote and its answer are kept together.
    const auto remember = [&](const DevResponse& answer) {
        DevResponse kept = answer;
        kept.unanswered = false;
        DevEnvelopeStore(m_state).remember(identity, stamped + kEnvelopeWindowMs, kept, wallClock);
    };
    DevResponse response;
    bool remembered = false;
    const bool queued = takeQueued(dr.path, response);
    if (!queued || response.unanswered) {
        const auto handler = m_handlers.find(dr.path);
        if (raw) {
            response = transact(raw, dr);
        } else if (handler != m_handlers.end()) {
            response = transact(handler->second, dr, [&](const DevResponse& answer) {
                if (!identity.isEmpty()) {
                    remember(answer);
                    remembered = true;
                }
            });
        } else {
            response = {};
            response.status = 404;
            response.body = "no such operation";
            response.contentType = "text/plain";
        }
        // Applied, and the answer lost on the way: the repeat gets it.
        response.unanswered = queued;
    }
    if (!identity.isEmpty() && !remembered && response.unanswered)
        withState([&](DevState&) { remember(response); });
    apply(response, res);
}

namespace {

// The page of the same name beside a picture, when there is one.
QString pageBeside(const QString& picture)
{
    const QFileInfo info(picture);
    const QString suffix = info.suffix().toLower();
    if (suffix != u"png" && suffix != u"jpg" && suffix != u"jpeg")
        return {};
    const QString page = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".html");
    return QFileInfo(page).isFile() ? page : QString();
}

// The type a served file is answered with, by its extension (lower case), as a file server
// names what it hands out.
const char* contentTypeOf(const QString& suffix)
{
    static const QHash<QString, const char*> types{
        {QStringLiteral("html"), "text/html;charset=UTF-8"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("mp4"), "video/mp4"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("css"), "text/css;charset=UTF-8"},
        {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("pdf"), "application/pdf"},
        {QStringLiteral("ppt"), "application/vnd.ms-powerpoint"},
        {QStringLiteral("doc"), "application/msword"},
        {QStringLiteral("xls"), "application/vnd.ms-excel"},
        {QStringLiteral("pptx"), "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {QStringLiteral("docx"), "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {QStringLiteral("xlsx"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    return types.value(suffix, "application/octet-stream");
}

} // namespace

void DevServer::handleGet(const httplib::Request& req, httplib::Response& res)
{
    // A NUL (sent as %00) would cut the name where the file system reads it, so that another
    // file answered: no path holds one.
    if (req.path.find('\0') != std::string::npos) {
        res.status = 400;
        res.set_content("bad path", "text/plain");
        return;
    }
    DevRequest dr;
    dr.method = QStringLiteral("GET");
    dr.rawPath = QString::fromStdString(req.target.substr(0, req.target.find('?')));
    dr.path = normalise(req.path);
    for (const auto& [k, v] : req.headers)
        dr.headers.insert(QString::fromStdString(k).toLower(), QString::fromStdString(v));
    std::lock_guard lock(m_mutex);
    log(dr);
    DevResponse response;
    if (takeQueued(dr.path, response)) {
        apply(response, res);
        return;
    }
    for (const auto& [prefix, handler] : m_getHandlers) {
        if (dr.path.startsWith(prefix)) {
            apply(transact(handler, dr), res);
            return;
        }
    }
    // Static files of the data folder ("files/...", "pages/..."), then the media made from the
    // seed in the build; never outside them.
    for (const QString& folder : {m_state.dataDir + QStringLiteral("/static"), defaultMediaDir()}) {
        QString target = fileInside(folder, dr.path);
        if (target.isEmpty())
            continue;
        // A picture with a page of the same name beside it (a game's tile) is one address for
        // both: the image loader draws the picture, a web view, which asks for a page, opens the page.
        const QString page = pageBeside(target);
        if (!page.isEmpty()) {
            res.set_header("Vary", "Accept");
            if (dr.headers.value(QStringLiteral("accept")).contains(u"text/html"))
                target = page;
        }
        const DevResponse file = DevResponse::fileAt(target, contentTypeOf(QFileInfo(target).suffix().toLower()));
        if (file.status != 404) {
            apply(file, res);
            return;
        }
    }
    res.status = 404;
    res.set_content("not found", "text/plain");
}

} // namespace dev
