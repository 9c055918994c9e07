// A helper boxed in and confined by the kernel: what it can still reach of the machine.
#include "TestSupport.h"

#include "BoxedProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace boxedprocesstest {

using platform::BoxedProcess;

// A socket of this machine's loopback, listening (TCP) or bound (UDP), and its port.
struct Loopback {
    explicit Loopback(int type)
    {
        fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
            || (type == SOCK_STREAM && ::listen(fd, 4) != 0) || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~Loopback()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Whether anything came: a connection waiting, or a datagram.
    bool heard(int type) const
    {
        char byte;
        const int got = type == SOCK_STREAM ? ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC) : int(::recv(fd, &byte, 1, MSG_DONTWAIT));
        if (type == SOCK_STREAM && got >= 0)
            ::close(got);
        return got >= 0;
    }
    int fd = -1;
    int port = 0;
};

// Confined to read the system's programs and libraries, and to read and write a folder of its
// own, the helper reads and writes there; it can neither open nor list nor write anything
// elsewhere (a named pipe among them, which it would wait in if it were opened), nor reach this
// machine's loopback over TCP or UDP. Run as root (as on the machines that build this), it keeps
// none of root's powers.
TEST(BoxedProcess, AConfinedHelperReachesItsOwnFolderAndNothingElseOfTheMachine)
{
    if (BoxedProcess::landlockVersion() == 0)
        GTEST_SKIP() << "this kernel has no Landlock";
    QTemporaryDir own;
    QTemporaryDir outside;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(own.filePath(QStringLiteral("given")), "given\n");
    write(outside.filePath(QStringLiteral("secret")), "secret\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(outside.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    const Loopback tcp(SOCK_STREAM);
    const Loopback udp(SOCK_DGRAM);
    ASSERT_GT(tcp.port, 0);
    ASSERT_GT(udp.port, 0);

    const QString away = outside.path();
    const struct {
        const char* what;
        QString command;
        const char* said;
    } cases[] = {
        {"reads its own folder", QStringLiteral("cat given"), "given"},
        {"writes its own folder", QStringLiteral("echo made > made && cat made"), "made"},
        {"reads a file elsewhere", QStringLiteral("cat '%1/secret'").arg(away), "refused"},
        {"opens a named pipe elsewhere", QStringLiteral("cat '%1/pipe'").arg(away), "refused"},
        {"lists a folder elsewhere", QStringLiteral("ls '%1'").arg(away), "refused"},
        {"writes a file elsewhere", QStringLiteral("echo x > '%1/written'").arg(away), "refused"},
        {"connects to the loopback", QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1").arg(tcp.port), "refused"},
        {"sends to the loopback", QStringLiteral("echo x > /dev/udp/127.0.0.1/%1").arg(udp.port), "refused"},
        {"holds capabilities", QStringLiteral("grep -q '^CapEff:.0*$' /proc/$$/status || echo held"), ""},
    };
    QString script;
    for (const auto& c : cases)
        script += QStringLiteral("( %1 ) 2>/dev/null || echo refused; echo .\n").arg(c.command);

    BoxedProcess helper;
    BoxedProcess::Options options;
    options.program = QStringLiteral("/bin/bash");
    options.arguments = {QStringLiteral("-c"), script};
    options.environment = {QStringLiteral("PATH=/usr/bin:/bin")};
    options.workingDirectory = own.path();
    options.readable = {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/lib"), QStringLiteral("/lib64"),
                        QStringLiteral("/etc/ld.so.cache"), QStringLiteral("/proc/self")};
    options.writable = {own.path(), QStringLiteral("/dev/null")};
    options.noNetwork = true;
    QString error;
    ASSERT_TRUE(helper.start(options, &error)) << error.toStdString();
    EXPECT_GT(helper.confinement().landlock, 0);
    EXPECT_TRUE(helper.confinement().networkNamespace || helper.confinement().tcpRules);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray said;
        QByteArray line;
        while (helper.readLine(&line, 30000, -1) == BoxedProcess::Read::Line && line != ".")
            said += line;
        EXPECT_EQ(said, c.said);
    }
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("written"))));
    EXPECT_FALSE(tcp.heard(SOCK_STREAM));
    EXPECT_FALSE(udp.heard(SOCK_DGRAM));
}

} // namespace boxedprocesstest
