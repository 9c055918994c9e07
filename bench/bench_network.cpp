// Mapping of homework-like records beside a bare JSON parse, and envelope building.
#include "BenchRun.h"
#include "ZVBaseHTTPParam.h"
#include "ZVModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Element model for each work's resources list; its four string fields match the four keys
// homeworkJson writes for every resource.
class BenchResource : public ZVModel {
    ZV_MODEL(BenchResource, ZVModel)
    ZV_FIELD(QString, resourceId);
    ZV_FIELD(QString, resourceName);
    ZV_FIELD(QString, resourceUrl);
    ZV_FIELD(QString, fileType);
};

// Element model for each work's classes list; homeworkJson gives every work exactly one, and
// BM_ParseAndMap checks that.
class BenchClass : public ZVModel {
    ZV_MODEL(BenchClass, ZVModel)
    ZV_FIELD(QString, classId);
    ZV_FIELD(QString, className);
};

// Shaped like a homework card's record: many texts, a few numbers, two nested lists.
class BenchWork : public ZVModel {
    ZV_MODEL(BenchWork, ZVModel)
    ZV_FIELD(QString, taskId);
    // workId, workType and context get no key from homeworkJson, so the mapper also meets fields
    // that are absent from the input.
    ZV_FIELD(QString, workId);
    ZV_FIELD(QString, taskType);
    ZV_FIELD(QString, workType);
    ZV_FIELD(QString, content);
    ZV_FIELD(QString, context);
    ZV_FIELD(QString, title);
    ZV_FIELD(QString, publishUserId);
    ZV_FIELD(QString, publishUserName);
    // publishTime, and finishCount and totalCount below, arrive as JSON numbers although they are
    // declared QString.
    ZV_FIELD(QString, publishTime);
    ZV_FIELD(QString, endTime);
    ZV_FIELD(QString, expireStatus);
    ZV_FIELD(QString, requireCommitType);
    ZV_FIELD(QString, subjectName);
    ZV_FIELD(QString, finishCount);
    ZV_FIELD(QString, totalCount);
    ZV_FIELD(QString, praiseCount);
    ZV_FIELD(QString, praiseStatus);
    ZV_FIELD(QString, audio);
    ZV_FIELD(QString, englishWords);
    // Written as a double; BM_ParseAndMap checks that the last record's value is nonzero, so a
    // lost number shows up.
    ZV_FIELD(qint64, timeline);
    ZV_FIELD(bool, isEnglish);
    ZV_FIELD(QList<std::shared_ptr<BenchResource>>, resources);
    ZV_FIELD(QList<std::shared_ptr<BenchClass>>, classes);
};

// The root model: state, message and works are the three keys homeworkJson puts at the top of its
// document.
class BenchList : public ZVModel {
    ZV_MODEL(BenchList, ZVModel)
    ZV_FIELD(QString, state);
    ZV_FIELD(QString, message);
    ZV_FIELD(QList<std::shared_ptr<BenchWork>>, works);
};

// Builds count records as compact JSON, each with two resources and one class; the values vary
// with i so records differ, e.g. i = 3 gives taskId 100003, taskType 1 + 3 % 7 = 4, finishCount 3
// and resource ids 30 and 31.
QByteArray homeworkJson(int count)
{
    QJsonArray works;
    for (int i = 0; i < count; ++i) {
        QJsonArray resources;
        for (int r = 0; r < 2; ++r)
            resources.append(QJsonObject{{"resourceId", QString::number(i * 10 + r)}, {"resourceName", QStringLiteral("第%1课 课件").arg(r + 1)},
                                         {"resourceUrl", QStringLiteral("http://files.example/res/%1.pdf").arg(i * 10 + r)}, {"fileType", "4"}});
        works.append(QJsonObject{
            {"taskId", QString::number(100000 + i)}, {"taskType", QString::number(1 + i % 7)}, {"content", QStringLiteral("请完成第%1页练习题,并拍照上传。").arg(i % 90)},
            {"title", QStringLiteral("语文作业 %1").arg(i)}, {"publishUserId", "10001"}, {"publishUserName", QStringLiteral("王老师")},
            {"publishTime", 1760000000000.0 + i * 60000.0}, {"endTime", QString::number(1760086400000LL + i * 60000LL)}, {"expireStatus", "1"},
            {"requireCommitType", "3"}, {"subjectName", QStringLiteral("语文")}, {"finishCount", i % 40}, {"totalCount", 40},
            {"praiseCount", "3"}, {"praiseStatus", "0"}, {"audio", ""}, {"englishWords", ""}, {"timeline", 1760000000000.0 + i},
            {"isEnglish", false}, {"resources", resources},
            {"classes", QJsonArray{QJsonObject{{"classId", "501"}, {"className", QStringLiteral("三年级二班")}}}}});
    }
    return QJsonDocument(QJsonObject{{"state", "1"}, {"message", ""}, {"works", works}}).toJson(QJsonDocument::Compact);
}

// 5000 records in a full run and 20 in a smoke run; both parse benchmarks build their JSON from
// this count and then check against it.
int recordCount() { return BenchRun::size(5000, 20); }

void BM_BareParse(benchmark::State& state)
{
    // Built once, before the timed loop, so only fromJson is measured.
    const QByteArray json = homeworkJson(recordCount());
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(json);
        // Reading the works size on each pass checks that no record was dropped and keeps the
        // parse from being optimized away.
        if (doc.object().value(QStringLiteral("works")).toArray().size() != recordCount())
            state.SkipWithError("the parse lost records");
        benchmark::DoNotOptimize(doc);
    }
    // Bytes per second over the same JSON as BM_ParseAndMap, so the two throughputs can be
    // compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}


void BM_ParseAndMap(benchmark::State& state)
{
    const QByteArray json = homeworkJson(recordCount());
    for (auto _ : state) {
        // The same fromJson as BM_BareParse plus the mapping into BenchList, so the difference
        // between the two is the mapper's cost.
        auto list = ZVModel::objectWithKeyValues<BenchList>(QJsonDocument::fromJson(json).object());
        // Checks the last record's nested lists and its qint64 field as well as the count, so a
        // mapper that stops at the top level or drops numbers fails.
        if (list->works.size() != recordCount() || list->works.back()->classes.size() != 1 ||
            list->works.back()->resources.size() != 2 || list->works.back()->timeline == 0)
            state.SkipWithError("mapping lost records");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}


void BM_Envelope4KB(benchmark::State& state)
{
    QJsonObject business;
    // Inserts key0, key1 and so on until 64 keys are present; each value is a short prefix with
    // the index, repeated 12 times.
    for (int i = 0; business.size() < 64; ++i)
        business.insert(QStringLiteral("key%1").arg(i), QStringLiteral("值%1-").arg(i).repeated(12));
    // Measured once in toJson's default indented form and only reported as json_bytes; the loop
    // never uses it.
    const int size = int(QJsonDocument(business).toJson().size());
    for (auto _ : state) {
        // Each pass builds a new param and adds the whole business object to it; an empty policy
        // after that counts as failure.
        ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
        p.addDictionary(business);
        if (p.policy.isEmpty())
            state.SkipWithError("no envelope was built");
        benchmark::DoNotOptimize(p.policy);
    }
    state.counters["json_bytes"] = size;
}


} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    QCoreApplication app(argc, argv);
    BenchRun::add("BM_BareParse", BM_BareParse)->Unit(benchmark::kMillisecond);
    BenchRun::add("BM_ParseAndMap", BM_ParseAndMap)->Unit(benchmark::kMillisecond);
    BenchRun::add("BM_Envelope4KB", BM_Envelope4KB)->Unit(benchmark::kMicrosecond);
    // Processor time: the mapper runs on one thread, and a busy machine should not move the ratio.
    BenchRun::goal("record mapping / bare parse (processor time)",
                   [](const BenchRun::Results& r) { return BenchRun::ratio(r, "BM_ParseAndMap", "BM_BareParse", true); }, 1.5);
    return BenchRun::run(argc, argv);
}
