// zarvo-devserver: the local open-API, upload and file server for the demo run.
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <memory>

int main(int argc, char** argv)
{
    // The application object must exist before the parser processes the arguments and before the
    // event loop runs.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zarvo-devserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local Zarvo open-API server with demo data."));
    parser.addHelpOption();
    // By its help text, a port of 0 picks a free one. The address printed after start shows where
    // the server is actually listening.
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."), QStringLiteral("port"), QStringLiteral("8260")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Folder of demo data."), QStringLiteral("dir"), dev::defaultDataDir()});
    // The school's database outlives the program: what a user published is there next time.
    const QString kept = qEnvironmentVariable("ZARVO_DEVSERVER_DB",
                                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zarvo-devserver/school.sqlite"));
    // The default database path is ZARVO_DEVSERVER_DB when that variable is set, otherwise a file
    // under the user's generic data folder. --db overrides both.
    parser.addOption({QStringLiteral("db"), QStringLiteral("The school's database file (kept between runs)."), QStringLiteral("file"), kept});
    parser.addOption({QStringLiteral("reset"), QStringLiteral("Start afresh: the database is made anew from the demo data.")});
    // For --help or an unknown option, process() prints its text and ends the program.
    parser.process(app);

    dev::DevServerOptions options;
    options.databaseFile = parser.value(QStringLiteral("db"));
    options.reset = parser.isSet(QStringLiteral("reset"));
    std::unique_ptr<dev::DevServer> made;
    // Any std::exception thrown while the server is being built becomes one line on stderr and
    // exit code 1, so the event loop never starts.
    try {
        made = std::make_unique<dev::DevServer>(parser.value(QStringLiteral("data")), options);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "zarvo-devserver: " << e.what() << "\n";
        return 1;
    }
    dev::DevServer& server = *made;
    // Port text that is not a number converts to 0 through toInt, which then asks for a free port.
    if (!server.start(parser.value(QStringLiteral("port")).toInt())) {
        QTextStream(stderr) << "zarvo-devserver: cannot listen on port " << parser.value(QStringLiteral("port")) << "\n";
        return 1;
    }
    QTextStream(stdout) << "zarvo-devserver listening on " << server.baseURL() << Qt::endl;
    QTextStream(stdout) << "zarvo-devserver: the school is kept in " << server.databaseFile() << Qt::endl;
    // SIGINT and SIGTERM end the event loop, so exec returns and stop() runs before the program
    // exits.
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    const int rc = app.exec();
    // The server is stopped only after the loop has ended.
    server.stop();
    return rc;
}
