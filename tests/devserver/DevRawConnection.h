#pragma once
// A raw connection to a local server, for requests no well-behaved client would send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace devwire {

// How many times `part` occurs in `text` (answers in what a connection received, say).
inline int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class RawConnection {
public:
    // Connects at once, or, with `now` false, makes only its socket, for connect() to connect
    // later without taking a descriptor then.
    explicit RawConnection(int port, bool now = true)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
        , m_port(port)
    {
        if (now)
            connect();
    }
    bool connect()
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(quint16(m_port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
        return m_connected;
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string& bytes) { return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
    // Waits at most `ms` for the server: true when it closed the connection (or, with
    // `headEnough`, once an answer's head is in); false when it is still open and silent.
    bool closedWithin(int ms, bool headEnough = false)
    {
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_received.append(buffer, size_t(n));
                if (headEnough && m_received.find("\r\n\r\n") != std::string::npos)
                    return true;
                continue;
            }
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    // Takes in what has come so far, without waiting: how many answers with `status` are in.
    int answers(const std::string& status = "HTTP/1.1 200 OK")
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            m_received.append(buffer, size_t(n));
        return count(m_received, status);
    }
    // Takes in what has come so far, without waiting: whether the server has not closed the
    // connection.
    bool isOpen()
    {
        answers();
        char byte;
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
    const std::string& received() const { return m_received; }

private:
    int m_fd;
    int m_port;
    bool m_connected = false;
    std::string m_received;
};

} // namespace devwire
