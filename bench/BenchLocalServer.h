#pragma once
// The local school in the benchmark's own process, started once on a free port, with every
// address of the app pointed at it. It lives until the process ends: the benchmarks' last
// requests may still be answered while the program closes.
#include "DevServer.h"
#include "ZVConfig.h"

inline dev::DevServer& benchLocalServer()
{
    static dev::DevServer* s = [] {
        auto* srv = new dev::DevServer();
        srv->start(0);
        ZVConfig::setAllURLs(srv->baseURL());
        return srv;
    }();
    return *s;
}
