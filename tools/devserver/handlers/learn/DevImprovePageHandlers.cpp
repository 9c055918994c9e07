// The score-improvement pages of the platform's web site: the challenge ("magic", also the
// answer check with status 2) and the look back at a finished challenge ("magicInfo"). One page
// serves all of them; it reads its query itself and talks back to the app with "ios://" links.
#include "DevHandlerSupport.h"

#include <QFile>

namespace dev {
namespace {

const DevRegistrar improvePageHandlersRegistrar([](DevServer& server) {
    server.registerGetHandler(QStringLiteral("cloudteach/mobileApp/"), [](const DevRequest& r, DevState& s) {
        DevResponse response;
        const QString page = r.path.mid(QStringLiteral("cloudteach/mobileApp/").size());
        QFile file(s.dataDir + QStringLiteral("/static/pages/improve/magic.html"));
        if ((page != u"magic" && page != u"magicInfo") || !file.open(QIODevice::ReadOnly)) {
            response.status = 404;
            response.body = "not found";
            response.contentType = "text/plain";
            return response;
        }
        response.body = file.readAll();
        response.contentType = "text/html;charset=UTF-8";
        return response;
    });
});

} // namespace
} // namespace dev
