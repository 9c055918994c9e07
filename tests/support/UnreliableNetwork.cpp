/*
 * Implements the lossy proxy declared alongside it. The constructor binds a loopback listener on a
 * port the system picks and starts an accept thread. It then waits for the app's unfinished
 * replies to the school's port, drops the app's kept-open connections and points the open-API
 * address at the proxy. Each accepted connection gets a relay thread with its own upstream socket:
 * it forwards one HTTP message, reads the school's whole answer, then asks takeCut() whether to
 * pass it on, wait first, or send a loss instead. Cut queues, held paths, counters, the
 * open-socket set and the stopping flag are shared under one mutex, which the destructor takes
 * before cutting every socket and joining all threads.
 */
#include "UnreliableNetwork.h"

#include "DevServer.h"
#include "ZVConfig.h"
#include "ZVHttpTool.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QNetworkReply>
#include <algorithm>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zvtest {

namespace {

// One HTTP message (head and Content-Length body) from the socket, with what came before it
// left in `pending`; empty when the connection ended first.
QByteArray readMessage(int fd, QByteArray& pending)
{
    // Appends what one recv() brings, up to 16 KiB, to pending; false on end of stream (0) or an
    // error, which makes readMessage give up with an empty array.
    const auto fill = [&] {
        char chunk[16384];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        pending.append(chunk, qsizetype(n));
        return true;
    };
    qsizetype headEnd;
    // Reads until the blank line that ends the head; bytes already past it, part of the body or of
    // a later message, stay in pending.
    while ((headEnd = pending.indexOf("\r\n\r\n")) < 0)
        if (!fill())
            return {};
    // Counts the separator so headEnd is the body's offset: a separator found at 60 gives 64.
    headEnd += 4;
    // A message without Content-Length is taken as having no body.
    qsizetype length = 0;
    for (const QByteArray& line : pending.left(headEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Header names compare case-insensitively, and trimmed() drops the '\r' that splitting on
        // '\n' leaves on each line.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The message ends at headEnd + length, for example 64 + 25 = 89 bytes; anything after that is
    // kept for the next call.
    while (pending.size() < headEnd + length)
        if (!fill())
            return {};
    const QByteArray message = pending.left(headEnd + length);
    pending.remove(0, headEnd + length);
    return message;
}

// Loops because send() may take fewer bytes than offered; MSG_NOSIGNAL turns a write to a closed
// peer into an error return instead of a SIGPIPE that would end the test process.
bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Port 0 lets bind() choose a free port, which getsockname() reads back afterwards.
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

UnreliableNetwork::UnreliableNetwork(dev::DevServer& server)
    : m_server(server)
{
    m_listening = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    // On any failing step the test is marked failed and the constructor returns before the address
    // changes, so the app keeps talking to the school directly.
    if (m_listening < 0 || ::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listening, 64) != 0
        || ::getsockname(m_listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ADD_FAILURE_AT(__FILE__, __LINE__);
        return;
    }
    m_acceptor = std::thread([this] { acceptConnections(); });
    // Connections the app keeps open to the school would pass the proxy by. Dropping them drops a
    // request still on one, whose answer would then never come: what the screen asked before the
    // network was laid is answered first.
    const int port = server.port();
    waitUntil([port] {
        // Only unfinished replies to the school's own port count; replies to other hosts do not
        // delay the proxy.
        const auto replies = QCoreApplication::instance()->findChildren<QNetworkReply*>();
        return std::none_of(replies.begin(), replies.end(), [port](const QNetworkReply* r) { return !r->isFinished() && r->url().port() == port; });
    });
    // With the kept-alive connections gone, each later request opens a new connection to the
    // address set next.
    ZVHttpTool::clearConnections();
    // getsockname() filled address, so this is the port bind() chose.
    ZVConfig::setOpenApiURL(QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port)));
}

UnreliableNetwork::~UnreliableNetwork()
{
    // Restoring the address first sends requests made from now on straight to the school again.
    ZVConfig::setOpenApiURL(m_server.baseURL());
    ZVHttpTool::clearConnections();
    {
        std::lock_guard lock(m_mutex);
        // Once this is set, relays that start now give up their upstream at once, and takeCut's
        // wait ends; shutting the sockets wakes relays blocked in recv().
        m_stopping = true;
        for (int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_released.notify_all();
    // Wakes the accept() below.
    if (m_listening >= 0)
        ::shutdown(m_listening, SHUT_RDWR);  // wakes the waiting accept()
    if (m_acceptor.joinable())
        m_acceptor.join();
    // The relays are joined only after the acceptor, so m_relays no longer grows while it is
    // walked.
    for (std::thread& t : m_relays)
        t.join();
    if (m_listening >= 0)
        ::close(m_listening);
}

void UnreliableNetwork::cutAnswer(const QString& path, int times, Loss loss)
{
    std::lock_guard lock(m_mutex);
    // Losses queue per path in call order: cutAnswer(p, 2, Loss::ServerError) then cutAnswer(p)
    // gives two 500s, then a closed connection.
    m_cuts[path].insert(m_cuts[path].end(), size_t(times), loss);
}

int UnreliableNetwork::answersCut() const
{
    std::lock_guard lock(m_mutex);
    return m_cutCount;
}

void UnreliableNetwork::holdAnswers(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_holding.insert(path);
}

int UnreliableNetwork::answersHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_heldCount;
}

void UnreliableNetwork::releaseAnswers()
{
    {
        std::lock_guard lock(m_mutex);
        m_holding.clear();
    }
    // Notifying outside the lock lets every held relay go on; later answers to those paths pass
    // unless they are held again.
    m_released.notify_all();
}

std::optional<UnreliableNetwork::Loss> UnreliableNetwork::takeCut(const QString& path)
{
    std::unique_lock lock(m_mutex);
    // Runs on a relay thread after the school has answered, so a held answer belongs to a request
    // the school has already applied; wait() frees the mutex meanwhile, so other relays and the
    // test's calls go on.
    if (m_holding.count(path)) {
        // Counts relays that are waiting right now, which answersHeld() reports.
        ++m_heldCount;
        m_released.wait(lock, [&] { return m_stopping || !m_holding.count(path); });
        --m_heldCount;
    }
    // Holding and cutting combine: an answer that was released may still be cut.
    const auto it = m_cuts.find(path);
    if (it == m_cuts.end() || it->second.empty())
        return std::nullopt;
    const Loss loss = it->second.front();
    it->second.pop_front();
    ++m_cutCount;
    return loss;
}

void UnreliableNetwork::acceptConnections()
{
    for (;;) {
        // accept() blocks without the lock; the destructor's shutdown of the listener makes it
        // fail, which ends the loop.
        const int client = ::accept(m_listening, nullptr, nullptr);
        std::lock_guard lock(m_mutex);
        // A connection accepted after stopping is closed, not relayed, so no relay starts once the
        // destructor is joining.
        if (client < 0 || m_stopping) {
            if (client >= 0)
                ::close(client);
            return;
        }
        m_open.insert(client);
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void UnreliableNetwork::relay(int client)
{
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in school = loopback(m_server.port());
    bool open = upstream >= 0;
    {
        std::lock_guard lock(m_mutex);
        // The upstream socket is registered under the lock, or dropped while stopping, so the
        // destructor can shut it even while connect() or a read blocks.
        if (open && !m_stopping)
            m_open.insert(upstream);
        else
            open = false;
    }
    open = open && ::connect(upstream, reinterpret_cast<const sockaddr*>(&school), sizeof school) == 0;
    QByteArray fromClient, fromSchool;
    // A request, then its answer, in turn: the answer is read in full before the path is looked
    // at, so the school applies every request, whatever the app then gets.
    while (open) {
        const QByteArray request = readMessage(client, fromClient);
        if (request.isEmpty() || !writeAll(upstream, request))
            break;
        const QByteArray answer = readMessage(upstream, fromSchool);
        if (answer.isEmpty())
            break;
        // "POST /path HTTP/1.1": the path without its leading slashes, as the school logs it.
        QString path = QString::fromUtf8(request.left(request.indexOf('\r')).split(' ').value(1));
        // Drops the query, so "/a/b?x=1" becomes "/a/b"; the loop below then makes it "a/b".
        path = path.left(path.indexOf(u'?') < 0 ? path.size() : path.indexOf(u'?'));
        while (path.startsWith(u'/'))
            path.remove(0, 1);
        // May block here while the path is held.
        const std::optional<Loss> loss = takeCut(path);
        if (!loss) {
            if (!writeAll(client, answer))
                break;
            continue;
        }
        // Nothing of the answer is written; leaving the loop shuts both sockets below.
        if (*loss == Loss::Close)
            break;
        if (*loss == Loss::CutAfterHead) {
            // The head up to and including its blank line: the app sees a status and a
            // Content-Length but no body.
            writeAll(client, answer.left(answer.indexOf("\r\n\r\n") + 4));
            break;
        }
        QByteArray body = "<html>网关</html>";
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
        // NotJSON keeps the HTML page under 200; ServerError and NoState both send a JSON body
        // without a state key, under 500 and 200.
        if (*loss != Loss::NotJSON) {
            body = "{\"message\":\"bad gateway\"}";
            head = *loss == Loss::ServerError ? "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                                              : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        }
        // Content-Length counts the body's UTF-8 bytes; after a replaced answer the connection
        // stays open for the next request.
        if (!writeAll(client, head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body))
            break;
    }
    std::lock_guard lock(m_mutex);
    for (int fd : {client, upstream}) {
        if (fd < 0)
            continue;
        // Leaving m_open under the lock before close() keeps the destructor from shutting a
        // descriptor number the system may already have handed out again; an upstream of -1 from a
        // failed socket() was skipped above.
        m_open.erase(fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

HeldRoute heldRoute(dev::DevServer& server, const QString& path)
{
    // openApiURL() is read after the network is built, so url is this proxy's address.
    HeldRoute route{std::make_unique<UnreliableNetwork>(server), ZVConfig::openApiURL()};
    route.network->holdAnswers(path);
    return route;
}

} // namespace zvtest
