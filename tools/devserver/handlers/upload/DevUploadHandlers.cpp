// The upload server (existence check, block init, block put, merge), the avatar server, and
// the files they stored, served back over GET. Every policy signature and every block hash is
// checked. Finished files and uploads in progress are kept with the school (model/DevUploadStore),
// so they outlive the server. Tests steer it through DevUploadStore::orderFaults:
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
    DevUploadSession session;
    std::optional<DevResponse> refusal;
};

SignedSession signedSession(const DevRequest& r, const QByteArray& secret, const DevState& s)
{
    SignedSession out;
    QString why;
    out.policy = signedPolicy(r, secret, &why);
    if (out.policy.isEmpty()) {
        out.refusal = status(false, why);
        return out;
    }
    if (auto session = DevUploadStore(s).session(str(out.policy, "SaveToken")))
        out.session = *session;
    else
        out.refusal = status(false, QStringLiteral("上传令牌无效"));
    return out;
}

// A refusal a test ordered: its countdown is kept though the request is refused.
DevResponse ordered(DevResponse r)
{
    r.keepWrites = true;
    return r;
}

bool safeType(const QString& type)
{
    for (const QChar c : type)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            return false;
    return type.size() <= 8;
}

const DevRegistrar uploadHandlersRegistrar([](DevServer& server) {
    const QByteArray secret = server.uploadSecret();

    server.registerRawHandler(QStringLiteral("Upload/ExistFile"), [](const DevRequest& r, DevState& s) {
        const QString hash = QString::fromLatin1(formField(r, "filekey"));
        const auto stored = hash.isEmpty() ? std::nullopt : DevUploadStore(s).fileWithHash(hash);
        if (!stored)
            return DevResponse::json({{QStringLiteral("status"), 0}});
        return DevResponse::json({{QStringLiteral("status"), 1}, {QStringLiteral("filekey"), stored->key}});
    });

    server.registerRawHandler(QStringLiteral("block/init"), [secret](const DevRequest& r, DevState& s) {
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
        const QString token = DevUploadStore(s).beginSession(size, blocks, hash.toLower(), type);
        return status(true, QStringLiteral("ok"),
                      {{QStringLiteral("SaveToken"), token}, {QStringLiteral("Host"), QStringLiteral("http://") + r.headers.value(QStringLiteral("host"))}});
    });

    server.registerRawHandler(QStringLiteral("block/bput"), [secret](const DevRequest& r, DevState& s) {
        const SignedSession signedIn = signedSession(r, secret, s);
        if (signedIn.refusal)
            return *signedIn.refusal;
        const QJsonObject& p = signedIn.policy;
        const DevUploadSession& session = signedIn.session;
        bool indexOk = false;
        const qint64 index = str(p, "BlockIndex").toLongLong(&indexOk);
        const DevFile* data = filePart(r, "FileData");
        if (!indexOk || index < 0 || index >= session.blocks || !data)
            return status(false, QStringLiteral("分块信息错误"));
        if (DevUploadStore(s).takeFault(QStringLiteral("dropBlock"), index)) {
            DevResponse dropped;
            dropped.drop = true;
            return ordered(dropped);
        }
        if (DevUploadStore(s).takeFault(QStringLiteral("refuseBlock"), index))
            return ordered(status(false, QStringLiteral("分块被拒绝")));
        const qint64 expected = qMin(s.uploadBlockSize, session.size - index * s.uploadBlockSize);
        if (data->content.size() != expected || md5Hex(data->content) != str(p, "BlockHash").toLatin1())
            return status(false, QStringLiteral("分块校验失败"));
        if (!DevUploadStore(s).putBlock(session.token, index, data->content, DevUploadStore::uploadName(QString::fromUtf8(data->filename))))
            return status(false, QStringLiteral("保存失败"));
        return status(true, QStringLiteral("ok"));
    });

    server.registerRawHandler(QStringLiteral("block/mkfile"), [secret](const DevRequest& r, DevState& s) {
        const SignedSession signedIn = signedSession(r, secret, s);
        if (signedIn.refusal)
            return *signedIn.refusal;
        const DevUploadSession& session = signedIn.session;
        const QStringList blockFiles = DevUploadStore(s).blockFiles(session.token);
        if (qint64(blockFiles.size()) != session.blocks)
            return status(false, QStringLiteral("分块不全"));
        QByteArray whole;
        whole.reserve(session.size);
        for (const QString& path : blockFiles) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return status(false, QStringLiteral("分块丢失"));
            whole += f.readAll();
        }
        if (whole.size() != session.size || QString::fromLatin1(md5Hex(whole)) != session.hash)
            return status(false, QStringLiteral("文件校验失败"));
        const QString key = DevUploadStore(s).store(session.hash, session.type, whole, session.name);
        if (key.isEmpty())
            return status(false, QStringLiteral("保存失败"));
        DevUploadStore(s).endSession(session.token);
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
        if (DevUploadStore(s).takeFault(QStringLiteral("refuseAvatar"), -1))
            return ordered(answer(0, QStringLiteral("上传被拒绝")));
        const DevFile* data = filePart(r, "FileData");
        const QString type = str(p, "FileType");
        if (!data || str(p, "FileSize") != QString::number(data->content.size()) || md5Hex(data->content) != str(p, "FileHash").toLatin1()
            || !safeType(type))
            return answer(0, QStringLiteral("文件校验失败"));
        const QString key = DevUploadStore(s).store(QString::fromLatin1(md5Hex(data->content)), type, data->content,
                                                    DevUploadStore::uploadName(QString::fromUtf8(data->filename)));
        if (key.isEmpty())
            return answer(0, QStringLiteral("保存失败"));
        return answer(1, QStringLiteral("ok"), {{QStringLiteral("FileKey"), key}});
    });

    server.registerGetHandler(QStringLiteral("uploads/"), [](const DevRequest& r, DevState& s) {
        // Only a key the store knows leads to a file: any other is answered without a look.
        const auto stored = DevUploadStore(s).file(r.path.mid(int(qstrlen("uploads/"))));
        const QString path = stored ? stored->path : QString();
        const QString suffix = QFileInfo(path).suffix().toLower();
        return DevResponse::fileAt(path, suffix == u"jpg" ? "image/jpeg"
                                       : suffix == u"png" ? "image/png"
                                       : suffix == u"mp3" ? "audio/mpeg"
                                       : suffix == u"mp4" ? "video/mp4"
                                                          : "application/octet-stream");
    });
});

} // namespace
} // namespace dev
