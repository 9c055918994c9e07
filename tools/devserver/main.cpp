// zarvo-devserver: the local open-API, upload and file server for the demo run.
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zarvo-devserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local Zarvo open-API server with demo data."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."), QStringLiteral("port"), QStringLiteral("8260")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Folder of demo data."), QStringLiteral("dir"), dev::defaultDataDir()});
    parser.process(app);

    dev::DevServer server(parser.value(QStringLiteral("data")));
    if (!server.start(parser.value(QStringLiteral("port")).toInt())) {
        QTextStream(stderr) << "zarvo-devserver: cannot listen on port " << parser.value(QStringLiteral("port")) << "\n";
        return 1;
    }
    QTextStream(stdout) << "zarvo-devserver listening on " << server.baseURL() << Qt::endl;
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    const int rc = app.exec();
    server.stop();
    return rc;
}
