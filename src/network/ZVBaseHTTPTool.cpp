/*
 * Sends a request mapped onto the bare base result, and passes network-status queries straight
 * through to ZVHttpTool.
 */
#include "ZVBaseHTTPTool.h"

void ZVBaseHTTPTool::baseRequestURL(const QString& url, const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure)
{
    request<ZVBaseHTTPResult>(url, param, std::move(success), std::move(failure));
}

void ZVBaseHTTPTool::getNetworkStatus(std::function<void(int)> block) { ZVHttpTool::getNetworkStatus(std::move(block)); }
