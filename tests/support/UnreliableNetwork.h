#pragma once
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace dev {
class DevServer;
}

namespace zvtest {

// A network between the app and the local server's open API that loses or holds answers. A
// request to a path marked with cutAnswer() goes through to the school, which applies it and
// answers, and the app gets something else than that answer: the school is told nothing. An
// answer to a path marked with holdAnswers() waits until releaseAnswers(), as on a slow network.
// While it lives, the app's open-API address is the proxy's.
class UnreliableNetwork {
public:
    // What the app gets instead of the school's answer.
    enum class Loss {
        Close, // the connection closes before a byte of the answer (the app's transport sends the request again once)
        CutAfterHead, // the answer's head, then the connection closes
        ServerError, // an HTTP 500 of a gateway in between
        NotJSON, // a page of a gateway in between, with status 200
        NoState, // a gateway's own JSON with status 200, no answer of the school's (no state)
    };

    explicit UnreliableNetwork(dev::DevServer& server);
    ~UnreliableNetwork();
    UnreliableNetwork(const UnreliableNetwork&) = delete;
    UnreliableNetwork& operator=(const UnreliableNetwork&) = delete;

    // The next `times` answers to the path are lost.
    void cutAnswer(const QString& path, int times = 1, Loss loss = Loss::Close);
    int answersCut() const;
    void holdAnswers(const QString& path);
    // How many answers wait to be released.
    int answersHeld() const;
    void releaseAnswers();

private:
    void acceptConnections();
    void relay(int client);
    // How the answer to a request for this path is to be lost, if it is (and counts it); first,
    // while the path's answers are held, waits.
    std::optional<Loss> takeCut(const QString& path);

    dev::DevServer& m_server;
    int m_listening = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<QString, std::deque<Loss>> m_cuts;
    int m_cutCount = 0;
    std::set<QString> m_holding;
    int m_heldCount = 0;
    bool m_stopping = false;
    std::set<int> m_open;  // every socket of a relayed connection, cut on destruction
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

// A network of its own to the server that holds the answers to `path`, with the address that
// sends the app's requests through it. Requests a test holds apart (one network each) take
// networks made together before any of them goes out: one made while another's request waits
// leaves that request unanswered. The app keeps the address of the network made last until the
// test sets the one a request is to take (ZVConfig::setOpenApiURL).
struct HeldRoute {
    std::unique_ptr<UnreliableNetwork> network;
    QString url;
};
HeldRoute heldRoute(dev::DevServer& server, const QString& path);

} // namespace zvtest
