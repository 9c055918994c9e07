#include "WebSchemes.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

namespace platform {

namespace {
QStringList& schemeList()
{
    static QStringList list;
    return list;
}
} // namespace

void registerWebSchemes(const QStringList& schemes)
{
    if (QCoreApplication::instance())
        return;
    // The web engine shares its GL context with the application's; it must be said up front.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (const QString& name : schemes) {
        const QString lower = name.toLower();
        if (lower.isEmpty() || schemeList().contains(lower))
            continue;
        QWebEngineUrlScheme scheme(lower.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
        schemeList().append(lower);
    }
}

QStringList registeredWebSchemes()
{
    return schemeList();
}

} // namespace platform
