// The local server's request handling, as a malicious client of it would drive it, without a
// socket. The first byte picks the kind of request; the rest is split at the first newline:
//   0  "path\nkeys"   an open-API request whose keys (JSON) arrive correctly encrypted and signed
//   1  "path\nbody"   any form body to any path (the envelope's own parsing)
//   2  "policy\ndata" a block upload: init with the signed policy (JSON), one block, the merge
//   3  "path"         a GET
#include "DevCrypto.h"
#include "DevServer.h"
#include "FuzzTarget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QUrl>

#include <memory>

#include <httplib.h>

#include <openssl/evp.h>

namespace {

// A fresh school every kInputsPerSchool inputs. A school keeps what its requests write (rows,
// tokens, uploads, pushes), so one school for the whole run grows without end, and libFuzzer,
// seeing input after input keep more than it frees, turns its leak check off. The request log,
// which a test reads and the fuzzer does not, keeps only the latest request, so an input run
// again frees what its first run kept there.
constexpr int kInputsPerSchool = 500;

dev::DevServer* newSchool()
{
    auto* s = new dev::DevServer();
    s->setRequestLogLimit(1);
    return s;
}

// The school for the next input: made anew when it is due. The first one is made before the
// holder is, so the holder goes at exit before the Qt globals the school uses.
dev::DevServer& server(bool nextInput = false)
{
    static int argc = 1;
    static char name[] = "fuzz_devserver";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::unique_ptr<dev::DevServer> school(newSchool());
    static int inputs = 0;
    if (nextInput && inputs++ % kInputsPerSchool == kInputsPerSchool - 1) {
        school.reset();
        school.reset(newSchool());
    }
    return *school;
}

QByteArray encrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv)
{
    QByteArray out(plain.size() + 32, '\0');
    int n = 0, m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                      int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + m);
    return out;
}

httplib::Response post(const std::string& path, const std::string& body, const std::string& type, httplib::MultipartFormDataMap files = {})
{
    httplib::Request req;
    req.method = "POST";
    req.path = path;
    req.target = path;
    req.body = body;
    req.headers.emplace("Content-Type", type);
    req.headers.emplace("Host", "127.0.0.1:8260");
    req.files = std::move(files);
    httplib::Response res;
    server().handlePost(req, res);
    return res;
}

std::string form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [k, v] : fields)
        body += (body.isEmpty() ? "" : "&") + k + '=' + QUrl::toPercentEncoding(QString::fromLatin1(v));
    return body.toStdString();
}

// The upload's signed fields for a policy: the policy in base64, its signature, a time.
QList<QPair<QByteArray, QByteArray>> signedFields(const QByteArray& policyJson)
{
    const QByteArray policy = policyJson.toBase64();
    return {{"Policy", policy}, {"Signature", dev::md5Hex(policy + server().uploadSecret())}, {"Time", "1"}};
}

void get(const std::string& path)
{
    httplib::Request req;
    req.method = "GET";
    req.path = req.target = path;
    httplib::Response res;
    server().handleGet(req, res);
}

QJsonObject answerOf(const httplib::Response& res) { return QJsonDocument::fromJson(QByteArray::fromStdString(res.body)).object(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    server(true);
    const int mode = data[0] % 4;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = rest.indexOf('\n');
    const QByteArray head = cut < 0 ? rest : rest.left(cut);
    const QByteArray tail = cut < 0 ? QByteArray() : rest.mid(cut + 1);
    const dev::DevServer& s = server();
    switch (mode) {
    case 0: {
        const QByteArray b64 = encrypt(tail, s.requestKey(), s.requestIV()).toBase64();
        post('/' + head.toStdString(), form({{"policy", QUrl::toPercentEncoding(QString::fromLatin1(b64))}, {"sign", dev::md5Hex(tail)}, {"time", QByteArray::number(QDateTime::currentMSecsSinceEpoch())}}),
             "application/x-www-form-urlencoded");
        break;
    }
    case 1:
        post('/' + head.toStdString(), tail.toStdString(), "application/x-www-form-urlencoded");
        break;
    case 2: {
        // The policy's keys as texts, as the client signs them; Expiration is added when absent.
        QJsonObject policy = QJsonDocument::fromJson(head).object();
        if (!policy.contains(QStringLiteral("Expiration")))
            policy.insert(QStringLiteral("Expiration"), QStringLiteral("1"));
        const auto init = answerOf(post("/block/init", form(signedFields(QJsonDocument(policy).toJson(QJsonDocument::Compact))),
                                         "application/x-www-form-urlencoded"));
        const QString token = init.value(QStringLiteral("SaveToken")).toString();
        const QJsonObject block{{QStringLiteral("Expiration"), QStringLiteral("1")}, {QStringLiteral("SaveToken"), token},
                                {QStringLiteral("BlockIndex"), policy.value(QStringLiteral("BlockIndex")).toString(QStringLiteral("0"))},
                                {QStringLiteral("BlockHash"), QString::fromLatin1(dev::md5Hex(tail))}};
        httplib::MultipartFormDataMap files;
        for (const auto& [k, v] : signedFields(QJsonDocument(block).toJson(QJsonDocument::Compact)))
            files.emplace(k.toStdString(), httplib::MultipartFormData{k.toStdString(), v.toStdString(), "", ""});
        files.emplace("FileData", httplib::MultipartFormData{"FileData", tail.toStdString(), "blob", "application/octet-stream"});
        post("/block/bput", "", "multipart/form-data; boundary=x", files);
        const QJsonObject merge{{QStringLiteral("Expiration"), QStringLiteral("1")}, {QStringLiteral("SaveToken"), token}};
        const auto merged = answerOf(post("/block/mkfile", form(signedFields(QJsonDocument(merge).toJson(QJsonDocument::Compact))),
                                          "application/x-www-form-urlencoded"));
        const QString key = merged.value(QStringLiteral("FileKey")).toString();
        if (!key.isEmpty())
            get("/uploads/" + key.toStdString());
        break;
    }
    default:
        get('/' + rest.toStdString());
        break;
    }
    return 0;
}
