#pragma once
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace dev {
class DevServer;
}

namespace zvtest {

// A network between the app and the local server's open API that loses or holds answers. A
// request to a path marked with cutAnswer() goes through to the school, which applies it and
// answers, and the app's connection is then closed before a byte of that answer: the school is
// told nothing, and has to know the app's transport sending the request again on its own. An
// answer to a path marked with holdAnswers() waits until releaseAnswers(), as on a slow network.
// While it lives, the app's open-API address is the proxy's.
class UnreliableNetwork {
public:
    explicit UnreliableNetwork(dev::DevServer& server);
    ~UnreliableNetwork();
    UnreliableNetwork(const UnreliableNetwork&) = delete;
    UnreliableNetwork& operator=(const UnreliableNetwork&) = delete;

    // The next `times` answers to the path are lost.
    void cutAnswer(const QString& path, int times = 1);
    int answersCut() const;
    void holdAnswers(const QString& path);
    // How many answers wait to be released.
    int answersHeld() const;
    void releaseAnswers();

private:
    void acceptConnections();
    void relay(int client);
    // Whether the answer to a request for this path is to be lost (and counts it); first, while
    // the path's answers are held, waits.
    bool takeCut(const QString& path);

    dev::DevServer& m_server;
    int m_listening = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<QString, int> m_cuts;
    int m_cutCount = 0;
    std::set<QString> m_holding;
    int m_heldCount = 0;
    bool m_stopping = false;
    std::set<int> m_open;  // every socket of a relayed connection, cut on destruction
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

} // namespace zvtest
