// An open-API answer body, as any server (or a man in the middle) may send it: parsed as the
// transport does, mapped into every record class, turned back into JSON and mapped again.
#include "FuzzRecords.h"
#include "FuzzTarget.h"

#include <QJsonDocument>

namespace {

// Records whose accessors compute from the server's values get those run too.
template <class R>
void derive(R&)
{
}

template <>
void derive(ZVCommituser& answer)
{
    answer.content();
    answer.formatSubTime();
    answer.canScore();
    answer.parseFiles();
    answer.increasePraiseCount(true);
    answer.increasePraiseCount(false);
}

template <class R>
void mapInto(const QJsonValue& value)
{
    const auto record = ZVModel::objectWithKeyValues<R>(value);
    derive(*record);
    const QJsonObject back = record->keyValues();
    // What the mapper wrote it must read again, to the same JSON.
    const auto again = ZVModel::objectWithKeyValues<R>(back);
    if (again->keyValues() != back)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (doc.isNull())
        return 0;
    const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
#define ZV_FUZZ_RECORD(Class) mapInto<Class>(value);
    ZV_FUZZ_EACH_RECORD(ZV_FUZZ_RECORD)
#undef ZV_FUZZ_RECORD
    return 0;
}
