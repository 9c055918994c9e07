// The local server's school at size: 10,000 tasks, 500 students and 50,000 hand-ins beside the
// demo school. A page of the student's list, of 作业管理 and of a completion detail should cost
// about what the same page costs on the demo school: every page is an indexed query, never a
// scan of whole tables. And the server at its door: 200 connections opened at the same moment
// (a class signing in at once) are all answered, none turned away by a full listen queue, and
// 200 left idle after their answers keep no new client waiting, nor do 200 sending their requests
// slowly (half a head and stalled, a head or a body a byte a second). And one write as the app sends
// it, with the answer the school keeps for a repeat of it, and what those answers take after
// 25,000 writes.
#include "BenchRun.h"

#include "DevServer.h"
#include "ZVBaseHTTPParam.h"
#include "ZVHttpTool.h"
#include "model/DevDatabase.h"
#include "model/DevHomeworkStore.h"
#include "model/DevSchoolStore.h"

#include <QCoreApplication>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <memory>

namespace {

struct School {
    std::unique_ptr<dev::DevServer> server;
    QString studentId, classId, publisherId, workId;
};

School demoSchool()
{
    School s{std::make_unique<dev::DevServer>(), QStringLiteral("20001"), QStringLiteral("302"), QStringLiteral("10001"), QStringLiteral("9001")};
    return s;
}

// The demo school with `classes` classes of `perClass` students more, `tasks` homework spread
// over them and `perTask` hand-ins each, all published by the demo teacher.
School bigSchool(int classes, int perClass, int tasks, int perTask)
{
    School school{std::make_unique<dev::DevServer>(), {}, QStringLiteral("b1"), QStringLiteral("10001"), {}};
    school.server->withState([&](dev::DevState& s) {
        const dev::DevHomeworkStore homework(s);
        const qint64 now = s.now();
        for (int c = 1; c <= classes; ++c) {
            const QString classId = QStringLiteral("b%1").arg(c);
            dev::Sql::run(s, QStringLiteral("INSERT INTO classes(class_id, class_name, grade_id, sort) VALUES(?, ?, '3', ?)"),
                          {classId, QStringLiteral("三年级%1班").arg(c + 10), 100 + c});
            for (int n = 1; n <= perClass; ++n) {
                const QString id = QStringLiteral("9%1%2").arg(c, 3, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0'));
                dev::Sql::run(s, QStringLiteral("INSERT INTO people(user_id, name, duty, sort) VALUES(?, ?, 'STUDENT', ?)"),
                              {id, QStringLiteral("学生%1").arg(id), 1000 + n});
                dev::Sql::run(s, QStringLiteral("INSERT INTO class_students(student_id, class_id, sort) VALUES(?, ?, ?)"), {id, classId, n});
            }
        }
        school.studentId = QStringLiteral("9%1%2").arg(1, 3, 10, QLatin1Char('0')).arg(perClass, 3, 10, QLatin1Char('0'));
        for (int t = 0; t < tasks; ++t) {
            const int c = 1 + t % classes;
            dev::DevHomework w;
            w.workId = QStringLiteral("x%1").arg(t);
            w.publisherId = QStringLiteral("10001");
            w.workType = t % 5 ? QStringLiteral("4") : QStringLiteral("1");
            w.subjectId = QStringLiteral("1");
            w.content = QStringLiteral("第%1次作业").arg(t);
            w.requireCommitType = QStringLiteral("0");
            w.classIds = {QStringLiteral("b%1").arg(c)};
            w.publishTime = now - qint64(tasks - t) * 60000;
            w.deadline = w.publishTime + 3 * 24 * 3600 * 1000LL;
            homework.add(w);
            for (int n = 1; n <= perTask && n <= perClass; ++n) {
                dev::DevSubmission a;
                a.workId = w.workId;
                a.studentId = QStringLiteral("9%1%2").arg(c, 3, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0'));
                a.classId = w.classIds.first();
                a.subTime = w.publishTime + n * 1000;
                a.content = QStringLiteral("答案");
                homework.handIn(a);
            }
            if (t == tasks - 1)
                school.workId = w.workId;
        }
    });
    return school;
}

// One page of each list, as the handlers read it: the page and, for each card, its counts.
int studentPage(School& school)
{
    int cards = 0;
    school.server->withState([&](dev::DevState& s) {
        const dev::DevHomeworkStore homework(s);
        for (const dev::DevHomework& w : homework.studentPage(school.classId, school.studentId, 0, 0, s.now())) {
            benchmark::DoNotOptimize(homework.submissionOf(w.workId, school.studentId));
            ++cards;
        }
    });
    return cards;
}

int managePage(School& school)
{
    int cards = 0;
    school.server->withState([&](dev::DevState& s) {
        const dev::DevHomeworkStore homework(s);
        for (const dev::DevHomework& w : homework.publisherPage(school.publisherId, 0, {}, {}, 0, s.now())) {
            benchmark::DoNotOptimize(homework.studentCount(w) + homework.handedInCount(w.workId) + homework.uncorrectedCount(w.workId));
            ++cards;
        }
    });
    return cards;
}

int detailPage(School& school)
{
    int rows = 0;
    school.server->withState([&](dev::DevState& s) {
        const dev::DevHomeworkStore homework(s);
        const dev::DevHomework w = homework.homework(school.workId);
        for (const QString& classId : w.classIds)
            rows += int(dev::DevSchoolStore(s).studentsOf(classId).size());
        rows += int(homework.submissions(school.workId).size());
    });
    return rows;
}

void pages(benchmark::State& state, School& school, int (*page)(School&))
{
    int64_t items = 0;
    for (auto _ : state)
        items += page(school);
    state.counters["items"] = double(items);
    if (items == 0)
        state.SkipWithError("the page was empty");
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A class at the door: `count` connections opened at the same moment to a listening server, each
// asking for a page once connected. Those the listen queue has no room for are reset or left
// waiting; the rest are answered. How many were answered within ten seconds. With `idle`, each
// asks to keep its connection, and those answered are left open there, idle, rather than closed.
int answeredAtOnce(int port, int count, std::vector<int>* idle = nullptr)
{
    enum class Step { Connecting, Asked, Answered, Done };
    struct Knock {
        int fd;
        Step step;
    };
    const sockaddr_in address = loopback(port);
    std::vector<Knock> knocks;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        const bool started = fd >= 0 && (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EINPROGRESS);
        knocks.push_back({fd, started ? Step::Connecting : Step::Done});
    }
    const std::string request = std::string("GET /download.html HTTP/1.1\r\nHost: 127.0.0.1\r\n") + (idle ? "" : "Connection: close\r\n") + "\r\n";
    int answered = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::vector<pollfd> waiting;
        for (const Knock& k : knocks)
            if (k.step == Step::Connecting || k.step == Step::Asked)
                waiting.push_back({k.fd, short(k.step == Step::Connecting ? POLLOUT : POLLIN), 0});
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (waiting.empty() || left <= 0 || ::poll(waiting.data(), waiting.size(), int(left)) <= 0)
            break;
        for (const pollfd& p : waiting) {
            if (!p.revents)
                continue;
            Knock& k = *std::find_if(knocks.begin(), knocks.end(), [&](const Knock& x) { return x.fd == p.fd; });
            if (k.step == Step::Connecting) {
                int error = 0;
                socklen_t size = sizeof error;
                const bool connected = ::getsockopt(k.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                k.step = connected && ::send(k.fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size()) ? Step::Asked : Step::Done;
            } else {
                char head[16];
                const ssize_t n = ::recv(k.fd, head, sizeof head, 0);
                const bool isAnswer = n >= 9 && std::string_view(head, 9) == "HTTP/1.1 ";
                answered += isAnswer;
                k.step = isAnswer ? Step::Answered : Step::Done;
            }
        }
    }
    for (const Knock& k : knocks) {
        if (idle && k.step == Step::Answered)
            idle->push_back(k.fd);
        else if (k.fd >= 0)
            ::close(k.fd);
    }
    return answered;
}

void classAtTheDoor(benchmark::State& state, int port, int count)
{
    int64_t answered = 0, knocked = 0;
    for (auto _ : state) {
        answered += answeredAtOnce(port, count);
        knocked += count;
    }
    state.counters["answered"] = double(answered);
    state.counters["connections"] = double(knocked);
    if (answered == 0)
        state.SkipWithError("no connection was answered");
}

// A read as the app sends it (the signed-in user's own record, in its envelope), over a connection
// the client keeps open as the phone does, or over a new connection each time. The phone keeps
// its connections, so what a kept one adds to a request is paid by every request of every screen.
void readsOver(benchmark::State& state, dev::DevServer& school, bool keptOpen)
{
    QString token;
    school.withState([&](dev::DevState& s) { token = s.issueToken(QStringLiteral("10001")); });
    ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
    p.addDictionary({{QStringLiteral("userId"), QStringLiteral("10001")}, {QStringLiteral("token"), token}});
    const std::string body = ZVHttpTool::formBody(p.fields()).toStdString();
    const auto connect = [&] {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", school.port());
        client->set_keep_alive(keptOpen);
        // As the app's HTTP stack sends: its request's head and body are not held back for each other.
        client->set_tcp_nodelay(true);
        return client;
    };
    std::unique_ptr<httplib::Client> client;
    int64_t answered = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        if (!client || !keptOpen)
            client = connect();
        const auto res = client->Post("/member/getUserInfo", body, "application/x-www-form-urlencoded");
        answered += res && res->status == 200 && res->body.find(R"("state":"1")") != std::string::npos;
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    state.counters["answered"] = double(answered);
    state.counters["slowest"] = slowest;
    if (answered != int64_t(state.iterations()))
        state.SkipWithError("a read was not answered");
}

// A read over a new connection while `count` other connections, each after its answer, stay
// open and idle, as phones with web pages open keep theirs: it costs what one costs with none
// idle, as no idle connection holds a worker.
void readsBesideIdle(benchmark::State& state, dev::DevServer& school, int count)
{
    std::vector<int> idle;
    const int answered = answeredAtOnce(school.port(), count, &idle);
    if (answered == count)
        readsOver(state, school, false);
    for (const int fd : idle)
        ::close(fd);
    state.counters["idle"] = double(answered);
    if (answered != count)
        state.SkipWithError("a connection to be left idle had no answer");
}

// Connections that send their requests slowly, as phones on a slow uplink do: what each sends at
// once, then a byte of the rest a second.
struct Slowness {
    const char* name;
    const char* label;
    std::string opening;
    std::string trickle;
};
const Slowness kSlowness[] = {
    {"HalfHeads", "half heads", "GET /appcard.html HTTP/1.1\r\nHost: 127.0.0.1\r\n", ""},
    {"HeadsAByteASecond", "heads a byte a second", "G",
     "ET /appcard.html HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + std::string(100, 'x') + "\r\n\r\n"},
    {"BodiesAByteASecond", "bodies a byte a second (uploads)",
     "POST /block/bput HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: 1000000\r\n\r\n",
     std::string(1000, 'x')},
};

// A read over a new connection while `count` other connections send their requests slowly: it
// costs what one costs with none, as no slow connection holds a worker.
void readsBesideSlow(benchmark::State& state, dev::DevServer& school, int count, const Slowness& kind)
{
    const sockaddr_in address = loopback(school.port());
    std::vector<int> slow;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::send(fd, kind.opening.data(), kind.opening.size(), MSG_NOSIGNAL) == ssize_t(kind.opening.size()))
            slow.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    std::mutex mutex;
    std::condition_variable stop;
    bool done = false;
    std::thread trickle([&] {
        std::unique_lock lock(mutex);
        for (size_t at = 0; at < kind.trickle.size() && !stop.wait_for(lock, std::chrono::seconds(1), [&] { return done; }); ++at)
            for (const int fd : slow)
                ::send(fd, &kind.trickle[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    });
    if (int(slow.size()) == count)
        readsOver(state, school, false);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    stop.notify_one();
    trickle.join();
    for (const int fd : slow)
        ::close(fd);
    state.counters["slow"] = double(slow.size());
    if (int(slow.size()) != count)
        state.SkipWithError("a slow connection could not be opened");
}

// Form bodies of a teacher's comment, each in an envelope of its own, as the app posts them.
std::vector<std::string> comments(dev::DevServer& school, int count)
{
    QString token;
    school.withState([&](dev::DevState& s) { token = s.issueToken(QStringLiteral("10001")); });
    std::vector<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
        p.addDictionary({{QStringLiteral("answerId"), QStringLiteral("5002")},
                         {QStringLiteral("context"), QStringLiteral("写得好")},
                         {QStringLiteral("userId"), QStringLiteral("10001")},
                         {QStringLiteral("token"), token}});
        bodies.push_back(ZVHttpTool::formBody(p.fields()).toStdString());
    }
    return bodies;
}

// Hands the bodies to the school as its listener does (no socket in between, whose delays
// would hide the school's own work); how many it took.
int64_t post(dev::DevServer& school, const std::vector<std::string>& bodies, size_t from, size_t count)
{
    int64_t taken = 0;
    for (size_t i = from; i < from + count && i < bodies.size(); ++i) {
        httplib::Request req;
        req.method = "POST";
        req.path = req.target = "/workManager/comment";
        req.body = bodies[i];
        req.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
        httplib::Response res;
        school.handlePost(req, res);
        taken += res.status == 200 && res.body.find(R"("state":"1")") != std::string::npos;
    }
    return taken;
}

// One write: decrypted, checked, applied in its transaction with the answer kept for a repeat.
void writes(benchmark::State& state, dev::DevServer& school, const std::vector<std::string>& bodies)
{
    int64_t taken = 0;
    size_t next = 0;
    for (auto _ : state)
        taken += post(school, bodies, next++, 1);
    state.counters["written"] = double(taken);
    if (taken == 0 || next > bodies.size())
        state.SkipWithError("the writes were not taken");
}

// What the kept answers take after so many writes: rows, and bytes of the table and its index.
void keptAfter(benchmark::State& state, dev::DevServer& school, const std::vector<std::string>& bodies)
{
    int64_t taken = 0;
    for (auto _ : state)
        taken = post(school, bodies, 0, bodies.size());
    qint64 rows = 0, bytes = 0;
    school.withState([&](dev::DevState& s) {
        rows = dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM answered_envelopes")).toLongLong();
        bytes
            = dev::Sql::scalar(
                  s,
                  QStringLiteral("SELECT SUM(pgsize) FROM dbstat WHERE name IN ('answered_envelopes', 'answered_envelopes_age')"))
                  .toLongLong();
    });
    state.counters["written"] = double(taken);
    state.counters["kept"] = double(rows);
    state.counters["bytes"] = double(bytes);
    if (taken != int64_t(bodies.size()) || rows < taken || bytes == 0)
        state.SkipWithError("the writes were not all taken and kept");
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    QCoreApplication app(argc, argv);
    static School demo = demoSchool();
    // A smoke run takes the same road on a small school.
    static School big = BenchRun::smoke() ? bigSchool(4, 10, 200, 5) : bigSchool(20, 25, 10000, 5);
    const struct {
        const char* name;
        int (*page)(School&);
    } kinds[] = {{"StudentPage", studentPage}, {"ManagePage", managePage}, {"DetailPage", detailPage}};
    for (const auto& k : kinds) {
        BenchRun::add(std::string("BM_") + k.name + "_Demo", [page = k.page](benchmark::State& st) { pages(st, demo, page); });
        BenchRun::add(std::string("BM_") + k.name + "_Big", [page = k.page](benchmark::State& st) { pages(st, big, page); });
        const std::string name = k.name;
        BenchRun::goal(name + " at 10,000 tasks / on the demo school",
                       [name](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_" + name + "_Big", "BM_" + name + "_Demo"); }, 1.5);
    }
    // The school listening as in the demo run, for a class signing in at the same moment.
    static auto door = std::make_unique<dev::DevServer>();
    if (!door->start(0))
        return 1;
    const int atOnce = BenchRun::size(200, 20);
    BenchRun::add("BM_ClassAtTheDoor", [atOnce](benchmark::State& st) { classAtTheDoor(st, door->port(), atOnce); })
        ->Iterations(BenchRun::iterations(20))
        ->UseRealTime();
    BenchRun::goal("connections of 200 opened at once not answered", [](const BenchRun::Results& r) {
        const double knocked = BenchRun::counter(r, "BM_ClassAtTheDoor", "connections");
        return knocked > 0 ? (knocked - BenchRun::counter(r, "BM_ClassAtTheDoor", "answered")) * 200 / knocked : 200;
    }, 0.5);
    // A request on a kept connection costs what one on a new connection does, or less.
    for (const bool keptOpen : {true, false})
        BenchRun::add(keptOpen ? "BM_RequestKeptConnection" : "BM_RequestNewConnection",
                      [keptOpen](benchmark::State& st) { readsOver(st, *door, keptOpen); })
            ->Iterations(BenchRun::iterations(300))
            ->UseRealTime();
    BenchRun::goal("a request on a kept connection / on a new one", [](const BenchRun::Results& r) {
        return BenchRun::ratio(r, "BM_RequestKeptConnection", "BM_RequestNewConnection");
    }, 1.2);
    // A request beside 200 idle kept connections costs what one costs with none.
    const int idleCount = BenchRun::size(200, 20);
    BenchRun::add("BM_RequestBesideIdleConnections", [idleCount](benchmark::State& st) { readsBesideIdle(st, *door, idleCount); })
        ->Iterations(BenchRun::iterations(300))
        ->UseRealTime();
    BenchRun::goal("a request beside 200 idle connections / with none", [](const BenchRun::Results& r) {
        return BenchRun::ratio(r, "BM_RequestBesideIdleConnections", "BM_RequestNewConnection");
    }, 1.5);
    // A request beside 200 connections sending slowly is answered at once, and costs what one
    // costs with none.
    for (const Slowness& kind : kSlowness) {
        const std::string name = std::string("BM_RequestBeside") + kind.name;
        BenchRun::add(name, [idleCount, &kind](benchmark::State& st) { readsBesideSlow(st, *door, idleCount, kind); })
            ->Iterations(BenchRun::iterations(300))
            ->UseRealTime();
        BenchRun::goal(std::string("the slowest request beside 200 ") + kind.label + ", in seconds",
                       [name](const BenchRun::Results& r) { return BenchRun::counter(r, name, "slowest"); }, 1);
        BenchRun::goal(std::string("a request beside 200 ") + kind.label + " / with none",
                       [name](const BenchRun::Results& r) { return BenchRun::ratio(r, name, "BM_RequestNewConnection"); }, 1.5);
    }
    // Writes: each in an envelope of its own, so none is a repeat.
    const int64_t writeCount = BenchRun::iterations(20000);
    static const std::vector<std::string> writeBodies = comments(*door, int(writeCount));
    BenchRun::add("BM_Write", [](benchmark::State& st) { writes(st, *door, writeBodies); })
        ->Iterations(writeCount)
        ->UseRealTime();
    BenchRun::goal(
        "a write, in microseconds", [](const BenchRun::Results& r) { return BenchRun::seconds(r, "BM_Write") * 1e6; }, 0);
    static auto kept = std::make_unique<dev::DevServer>();
    static const std::vector<std::string> keptBodies = comments(*kept, BenchRun::size(25000, 20));
    BenchRun::add("BM_KeptAnswers", [](benchmark::State& st) { keptAfter(st, *kept, keptBodies); })->Iterations(1)->UseRealTime();
    BenchRun::goal(
        "kept answers after 25,000 writes, in KB",
        [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_KeptAnswers", "bytes") / 1024; }, 0);
    const int status = BenchRun::run(argc, argv);
    kept.reset();
    door.reset();
    big.server.reset();
    demo.server.reset();
    return status;
}
