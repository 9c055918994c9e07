// The app's share page (data/static/appcard.html) shows a QR code of the school's download page
// (data/static/download.html). The code is drawn for the address the page was asked at, so that
// it leads back to this server whatever its port.
#include "DevHandlerSupport.h"

#include <QRegularExpression>

#include <qrencode.h>

#include <memory>

namespace dev {
namespace {

// A host name with its port ("127.0.0.1:8260"): no scheme, path or space, and short.
bool plausibleHost(const QString& host)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?$"));
    return host.size() <= 255 && re.match(host).hasMatch();
}

// The code as an SVG of dark squares on white, four modules of quiet zone around it.
QByteArray qrSvg(const QByteArray& text)
{
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code)
        return {};
    const int n = code->width;
    const int side = n + 8;
    QByteArray path;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1)
                path += "M" + QByteArray::number(x + 4) + ' ' + QByteArray::number(y + 4) + "h1v1h-1z";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + QByteArray::number(side) + ' ' + QByteArray::number(side)
        + "\" shape-rendering=\"crispEdges\"><rect width=\"" + QByteArray::number(side) + "\" height=\"" + QByteArray::number(side)
        + "\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + path + "\"/></svg>\n";
}

const DevRegistrar shareHandlersRegistrar([](DevServer& server) {
    server.registerGetHandler(QStringLiteral("share/download-qr.svg"), [](const DevRequest& r, DevState&) {
        DevResponse response;
        const QString host = r.headers.value(QStringLiteral("host"));
        const QByteArray svg = plausibleHost(host) ? qrSvg(QStringLiteral("http://%1/download.html").arg(host).toUtf8()) : QByteArray();
        if (r.path != u"share/download-qr.svg" || svg.isEmpty()) {
            response.status = r.path != u"share/download-qr.svg" ? 404 : 400;
            response.body = "no code";
            response.contentType = "text/plain";
            return response;
        }
        response.body = svg;
        response.contentType = "image/svg+xml";
        return response;
    });
});

} // namespace
} // namespace dev
