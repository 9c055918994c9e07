#include "ZVUnsettledStore.h"

#include "ZVCommonVariable.h"

#include <atomic>

namespace {

std::atomic<ZVUnsettledStore*> g_store{nullptr};
std::atomic<quint64> g_generation{1};

} // namespace

void ZVUnsettledStore::install(ZVUnsettledStore* store)
{
    g_store.store(store);
    ++g_generation;
}

void ZVUnsettledStore::uninstall(ZVUnsettledStore* store)
{
    ZVUnsettledStore* expected = store;
    if (g_store.compare_exchange_strong(expected, nullptr))
        ++g_generation;
}

ZVUnsettledStore* ZVUnsettledStore::installed() { return g_store.load(); }

quint64 ZVUnsettledStore::generation() { return g_generation.load(); }

QString ZVUnsettledStore::currentUser()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user ? user->userId : QString();
}
