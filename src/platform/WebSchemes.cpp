#include "WebSchemes.h"

#include <QCoreApplication>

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
    // The web engine shares its GL context with the application's; it must be said up front,
    // although the engine itself is only loaded with the first web view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (const QString& name : schemes) {
        const QString lower = name.toLower();
        if (!lower.isEmpty() && !schemeList().contains(lower))
            schemeList().append(lower);
    }
}

QStringList registeredWebSchemes()
{
    return schemeList();
}

} // namespace platform
