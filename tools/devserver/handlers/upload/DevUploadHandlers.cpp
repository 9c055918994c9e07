// The upload server (existence check, block init, block put, merge), the avatar server, and
// the files they stored, served back over GET. Every policy signature and every block hash is
// checked. Finished files are kept with the school (model/DevUploadStore), so they outlive the
// server; an upload in progress lives only as long as the server. Tests steer it through DevState::store["upload"]:
//   {"refuseBlock": i, "refuseTimes": n}  the next n puts of block i are refused
//   {"dropBlock": i, "dropTimes": n}      the next n puts of block i lose their connection
//   {"refuseAvatar": n}                   the next n avatar uploads are refused
#include "DevCrypto.h"
#include "DevHandlerSupport.h"
#include "model/DevUploadStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <optional>
#include <memory>

namespace dev {
namespace {


struct Session {
    qint64 size = 0;
    qint64 blocks = 0;
    QString hash;
    QString type;
    std::map<qint64, QString> blockFiles;  // index → stored block
};

// The uploads in progress of one server instance, with their blocks in a folder of its own,
// removed with the server.
struct UploadStore {
    QTemporaryDir dir;
    std::map<QString, Session> sessions;  // save token → session
    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }
};

const DevFile* filePart(const DevRequest& r, const char* name)
{
    for (const DevFile& f : r.files)
        if (f.name == name)
            return &f;
    return nullptr;
}

DevResponse status(bool ok, const QString& message, const QJsonObject& extra = {})
{
    QJsonObject o = extra;
    o.insert(QStringLiteral("Status"), ok);
    o.insert(QStringLiteral("Message"), message);
    return DevResponse::json(o);
}

// The signed policy of a request, or an empty object when the signature or the policy is bad.
QJsonObject signedPolicy(const DevRequest& r, const QByteArray& secret, QString* why)
{
    const QByteArray policy = formField(r, "Policy");
    const QByteArray signature = formField(r, "Signature");
    if (policy.isEmpty() || signature.isEmpty() || formField(r, "Time").isEmpty()) {
        *why = QStringLiteral("缺少签名字段");
        return {};
    }
    if (md5Hex(policy + secret) != signature) {
        *why = QStringLiteral("签名错误");
        return {};
    }
    const auto json = QByteArray::fromBase64Encoding(policy, QByteArray::AbortOnBase64DecodingErrors);
    const QJsonObject o = json ? QJsonDocument::fromJson(*json).object() : QJsonObject();
    bool texts = !o.isEmpty();
    for (auto it = o.begin(); it != o.end(); ++it)
        texts = texts && it.value().isString();
    bool expirationOk = false;
    o.value(QStringLiteral("Expiration")).toString().toLongLong(&expirationOk);
    if (!texts || !expirationOk) {
        *why = QStringLiteral("策略无效");
        return {};
    }
    return o;
}

// The upload session a signed block request names by its save token, with its policy; or the
// refusal when the signature, the policy or the token is bad.
struct SignedSession {
    QJsonObject policy;
    std::map<QString, Session>::iterator it;
    std::optional<DevResponse> refusal;
};

SignedSession signedSession(const DevRequest& r, const QByteArray& secret, UploadStore& store)
{
    SignedSession out;
    QString why;
    out.policy = signedPolicy(r, secret, &why);
    if (out.policy.isEmpty()) {
        out.refusal = status(false, why);
        return out;
    }
    out.it = store.sessions.find(str(out.policy, "SaveToken"));
    if (out.it == store.sessions.end())
        out.refusal = status(false, QStringLiteral("上传令牌无效"));
    return out;
}

// Counts down a test's "refuse/drop this block n times" order; true when it applies now.
bool takeOrder(DevState& s, const char* indexKey, const char* timesKey, qint64 index)
{
    QJsonObject orders = s.store[QStringLiteral("upload")];
    if (!orders.contains(QLatin1String(indexKey)) || orders.value(QLatin1String(indexKey)).toInteger() != index)
        return false;
    const qint64 times = orders.value(QLatin1String(timesKey)).toInteger();
    if (times <= 0)
        return false;
    orders.insert(QLatin1String(timesKey), times - 1);
    s.store[QStringLiteral("upload")] = orders;
    return true;
}

bool safeType(const QString& type)
{
    for (const QChar c : type)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            return false;
    return type.size() <= 8;
}

const DevRegistrar uploadHandlersRegistrar([](DevServer& server) {
    auto store = std::make_shared<UploadStore>();
    const QByteArray secret = server.uploadSecret();

    server.registerRawHandler(QStringLiteral("Upload/ExistFile"), [](const DevRequest& r, DevState& s) {
        const QString hash = QString::fromLatin1(formField(r, "filekey"));
        const auto stored = hash.isEmpty() ? std::nullopt : DevUploadStore(s).fileWithHash(hash);
        if (!stored)
            return DevResponse::json({{QStringLiteral("status"), 0}});
        return DevResponse::json({{QStringLiteral("status"), 1}, {QStringLiteral("filekey"), stored->key}});
    });

    server.registerRawHandler(QStringLiteral("block/init"), [store, secret](const DevRequest& r, DevState& s) {
        QString why;
        const QJsonObject p = signedPolicy(r, secret, &why);
        if (p.isEmpty())
            return status(false, why);
        bool sizeOk = false, blocksOk = false;
        const qint64 size = str(p, "FileSize").toLongLong(&sizeOk);
        const qint64 blocks = str(p, "FileBlocks").toLongLong(&blocksOk);
        const QString hash = str(p, "FileHash");
        const QString type = str(p, "FileType");
        // Blocks rounded up without adding to the size first: a size near the maximum would overflow.
        const qint64 wanted = sizeOk && size >= 0 ? size / s.uploadBlockSize + (size % s.uploadBlockSize != 0) : -1;
        if (!sizeOk || !blocksOk || size < 0 || blocks != wanted || hash.size() != 32 || !safeType(type))
            return status(false, QStringLiteral("文件信息错误"));
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        store->sessions[token] = Session{size, blocks, hash.toLower(), type, {}};
        QDir().mkpath(store->path(QStringLiteral("blocks/") + token));
        return status(true, QStringLiteral("ok"),
                      {{QStringLiteral("SaveToken"), token}, {QStringLiteral("Host"), QStringLiteral("http://") + r.headers.value(QStringLiteral("host"))}});
    });

    server.registerRawHandler(QStringLiteral("block/bput"), [store, secret](const DevRequest& r, DevState& s) {
        const SignedSession signedIn = signedSession(r, secret, *store);
        if (signedIn.refusal)
            return *signedIn.refusal;
        const QJsonObject& p = signedIn.policy;
        const auto it = signedIn.it;
        Session& session = it->second;
        bool indexOk = false;
        const qint64 index = str(p, "BlockIndex").toLongLong(&indexOk);
        const DevFile* data = filePart(r, "FileData");
        if (!indexOk || index < 0 || index >= session.blocks || !data)
            return status(false, QStringLiteral("分块信息错误"));
        if (takeOrder(s, "dropBlock", "dropTimes", index)) {
            DevResponse dropped;
            dropped.drop = true;
            return dropped;
        }
        if (takeOrder(s, "refuseBlock", "refuseTimes", index))
            return status(false, QStringLiteral("分块被拒绝"));
        const qint64 expected = qMin(s.uploadBlockSize, session.size - index * s.uploadBlockSize);
        if (data->content.size() != expected || md5Hex(data->content) != str(p, "BlockHash").toLatin1())
            return status(false, QStringLiteral("分块校验失败"));
        const QString path = store->path(QStringLiteral("blocks/%1/%2").arg(it->first).arg(index));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data->content) != data->content.size())
            return status(false, QStringLiteral("保存失败"));
        session.blockFiles[index] = path;
        return status(true, QStringLiteral("ok"));
    });

    server.registerRawHandler(QStringLiteral("block/mkfile"), [store, secret](const DevRequest& r, DevState& s) {
        const SignedSession signedIn = signedSession(r, secret, *store);
        if (signedIn.refusal)
            return *signedIn.refusal;
        const auto it = signedIn.it;
        const Session& session = it->second;
        if (qint64(session.blockFiles.size()) != session.blocks)
            return status(false, QStringLiteral("分块不全"));
        QByteArray whole;
        whole.reserve(session.size);
        for (const auto& [index, path] : session.blockFiles) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return status(false, QStringLiteral("分块丢失"));
            whole += f.readAll();
        }
        if (whole.size() != session.size || QString::fromLatin1(md5Hex(whole)) != session.hash)
            return status(false, QStringLiteral("文件校验失败"));
        const QString key = DevUploadStore(s).store(session.hash, session.type, whole);
        if (key.isEmpty())
            return status(false, QStringLiteral("保存失败"));
        QDir(store->path(QStringLiteral("blocks/") + it->first)).removeRecursively();
        store->sessions.erase(it);
        return status(true, QStringLiteral("ok"), {{QStringLiteral("FileKey"), key}});
    });

    server.registerRawHandler(QStringLiteral("icons/SaveIconMobile"), [secret](const DevRequest& r, DevState& s) {
        auto answer = [](int code, const QString& message, const QJsonObject& extra = {}) {
            QJsonObject o = extra;
            o.insert(QStringLiteral("Status"), code);
            o.insert(QStringLiteral("Message"), message);
            return DevResponse::json(o);
        };
        QString why;
        const QJsonObject p = signedPolicy(r, secret, &why);
        if (p.isEmpty())
            return answer(0, why);
        QJsonObject orders = s.store[QStringLiteral("upload")];
        if (const qint64 refuse = orders.value(QStringLiteral("refuseAvatar")).toInteger(); refuse > 0) {
            orders.insert(QStringLiteral("refuseAvatar"), refuse - 1);
            s.store[QStringLiteral("upload")] = orders;
            return answer(0, QStringLiteral("上传被拒绝"));
        }
        const DevFile* data = filePart(r, "FileData");
        const QString type = str(p, "FileType");
        if (!data || str(p, "FileSize") != QString::number(data->content.size()) || md5Hex(data->content) != str(p, "FileHash").toLatin1()
            || !safeType(type))
            return answer(0, QStringLiteral("文件校验失败"));
        const QString key = DevUploadStore(s).store(QString::fromLatin1(md5Hex(data->content)), type, data->content);
        if (key.isEmpty())
            return answer(0, QStringLiteral("保存失败"));
        return answer(1, QStringLiteral("ok"), {{QStringLiteral("FileKey"), key}});
    });

    server.registerGetHandler(QStringLiteral("uploads/"), [](const DevRequest& r, DevState& s) {
        const auto stored = DevUploadStore(s).file(r.path.mid(int(qstrlen("uploads/"))));
        QFile f(stored ? stored->path : QString());
        DevResponse res;
        if (!f.open(QIODevice::ReadOnly)) {
            res.status = 404;
            res.body = "not found";
            res.contentType = "text/plain";
            return res;
        }
        const QString suffix = QFileInfo(f.fileName()).suffix().toLower();
        res.body = f.readAll();
        res.contentType = suffix == u"jpg" ? "image/jpeg"
            : suffix == u"png"             ? "image/png"
            : suffix == u"mp3"             ? "audio/mpeg"
            : suffix == u"mp4"             ? "video/mp4"
                                           : "application/octet-stream";
        return res;
    });
});

} // namespace
} // namespace dev
