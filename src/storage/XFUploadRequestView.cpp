#include "XFUploadRequestView.h"
#include "XFUploadClient.h"

#include "Dispatch.h"
#include "ZVConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QUrl>

#include <limits>

namespace {

// A JSON number or decimal text as an integer; ok is false for anything else.
qint64 integerValue(const QJsonValue& v, bool* ok)
{
    *ok = false;
    if (v.isDouble()) {
        // Only a whole number in range: 1.5 is no status, and converting 1e300 is undefined.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(notIntegral);
        *ok = n != notIntegral;
        return *ok ? n : 0;
    }
    if (v.isString())
        return v.toString().trimmed().toLongLong(ok);
    if (v.isBool()) {
        *ok = true;
        return v.toBool() ? 1 : 0;
    }
    return 0;
}

// "Status" that says the step succeeded: true, 1 or the text "1"/"true".
bool statusSaysDone(const QJsonObject& answer, const char* key = "Status")
{
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isBool())
        return v.toBool();
    if (v.isString() && v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    return integerValue(v, &ok) == 1 && ok;
}

QString keyText(const QJsonObject& answer, const char* key)
{
    const QJsonValue v = answer.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    return {};
}

// The blocks go wherever the server's answer says; only to an http(s) server, never to a local
// file, another scheme, or an address with credentials, a query or a fragment to append to.
bool isUploadHost(const QString& host)
{
    const QUrl url(host, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() && url.userInfo().isEmpty()
        && !url.hasQuery() && !url.hasFragment();
}

} // namespace

XFUploadRequestView::XFUploadRequestView(const ui::Rect& frame, QWidget* parent)
    : XFUploadCoverView(frame, parent)
{
    progressView()->setProgress(0);
}

XFUploadRequestView::~XFUploadRequestView() = default;

XFUploadProgressView* XFUploadRequestView::progressView()
{
    // A widget is made on the main thread only; elsewhere the one there is will do.
    if (!platform::dispatch::isMainThread())
        return existingProgressView();
    return XFUploadCoverView::progressView();
}

void XFUploadRequestView::setFileArray(const FileList& files)
{
    {
        QMutexLocker lock(&m_mutex);
        m_fileArray = files;
    }
    if (XFUploadProgressView* overlay = progressView())
        overlay->setCountText(QStringLiteral("1/%1").arg(files.size()));
}

XFUploadRequestView::FileList XFUploadRequestView::fileArray() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileArray;
}

void XFUploadRequestView::showCount(qint64 index, qint64 count, double progress)
{
    QPointer<XFUploadProgressView> view = existingProgressView();
    const QString text = QStringLiteral("%1/%2").arg(index).arg(count);
    m_shownPercent = -1;
    platform::dispatch::main([view, text, progress] {
        if (!view)
            return;
        view->setCountText(text);
        view->setProgress(progress);
    });
}

void XFUploadRequestView::showProgress(double progress)
{
    m_shownPercent = int(progress * 100);
    QPointer<XFUploadProgressView> view = existingProgressView();
    platform::dispatch::main([view, progress] {
        if (view)
            view->setProgress(progress);
    });
}

void XFUploadRequestView::setProgress(float progress)
{
    const qint64 total = m_totalBytes.load();
    if (total <= 0)
        return;
    const float whole = (float(m_currentBytes.load()) * progress + float(m_sendBytes.load())) / float(total);
    // Only a change of the whole percent shown is worth a trip to the main thread.
    if (int(whole * 100) == m_shownPercent.load())
        return;
    showProgress(whole);
}

XFUploadRequestView::Outcome XFUploadRequestView::attempt(const Attempt& step)
{
    m_failNum = 0;
    for (;;) {
        const Outcome outcome = step();
        if (outcome != Outcome::Failed)
            return outcome;
        if (m_failNum.load() >= kMaxRetries) {
            m_failNum = 0;
            return Outcome::Failed;
        }
        ++m_failNum;
    }
}

QString XFUploadRequestView::fileMd5(XFFileEntity& file) const
{
    if (file.holdsData())
        return XFUploadClient::md5(file.fileData());
    const QString md5 = XFUploadClient::fileMd5(file.filepath);
    if (!md5.isNull())
        file.fileSize = QFileInfo(file.filepath).size();
    return md5;
}

QByteArray XFUploadRequestView::blockBytes(XFFileEntity& file, qint64 block) const
{
    const qint64 offset = block * blockSize();
    if (file.holdsData())
        return file.fileData().mid(offset, blockSize());
    QFile f(file.filepath);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(blockSize());
}

XFUploadRequestView::Outcome XFUploadRequestView::existFile(XFFileEntity& file)
{
    const auto answer = m_client->postForm(ZVConfig::uploadURL() + QStringLiteral("/Upload/ExistFile"),
                                           {{QStringLiteral("filekey"), m_fileMd5}}, kShortTimeoutMs);
    if (!answer.delivered)
        return Outcome::Failed;
    if (!answer.isJSON)
        return Outcome::Absent;  // not JSON reads as "not there yet"
    bool ok = false;
    const qint64 status = integerValue(answer.json.value(QLatin1String("status")), &ok);
    if (!ok)
        return Outcome::Absent;
    if (status == 0)
        return Outcome::Absent;
    if (status != 1)
        return Outcome::Failed;
    // The server has the file, but only an answer with its key can stand for the upload;
    // without one the file is sent as usual.
    const QString key = keyText(answer.json, "filekey");
    if (key.isEmpty())
        return Outcome::Absent;
    file.fileKey = key;
    return Outcome::Done;
}

XFUploadRequestView::Outcome XFUploadRequestView::initFile(XFFileEntity& file)
{
    QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                       {QStringLiteral("FileSize"), QString::number(file.fileSize)},
                       {QStringLiteral("FileBlocks"), QString::number(file.blockCount)},
                       {QStringLiteral("FileHash"), m_fileMd5}};
    if (!file.fileType.isEmpty())
        policy.insert(QStringLiteral("FileType"), file.fileType);
    QMap<QString, QString> fields;
    for (const auto& [k, v] : XFUploadClient::signedFields(policy))
        fields.insert(k, v);
    const auto answer = m_client->postForm(ZVConfig::uploadURL() + QStringLiteral("/block/init"), fields, kShortTimeoutMs);
    if (!answer.isJSON || !statusSaysDone(answer.json))
        return Outcome::Failed;
    const QString token = keyText(answer.json, "SaveToken");
    const QString host = keyText(answer.json, "Host");
    if (token.isEmpty() || !isUploadHost(host))
        return Outcome::Failed;
    m_saveToken = token;
    m_blockUrl = host;
    while (m_blockUrl.endsWith(u'/'))
        m_blockUrl.chop(1);
    return Outcome::Done;
}

XFUploadRequestView::Outcome XFUploadRequestView::sendBlock(XFFileEntity& file, qint64 block)
{
    m_sendBytes = block * blockSize();
    const QByteArray bytes = blockBytes(file, block);
    const qint64 total = file.holdsData() ? file.fileData().size() : QFileInfo(file.filepath).size();
    const qint64 expected = qMin(blockSize(), total - block * blockSize());
    if (bytes.size() != expected || expected <= 0)
        return Outcome::Failed;  // the file changed or vanished under us
    m_totalBytes = total;
    m_currentBytes = bytes.size();
    file.fileSize = total;
    const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()},
                             {QStringLiteral("SaveToken"), m_saveToken},
                             {QStringLiteral("BlockIndex"), QString::number(block)},
                             {QStringLiteral("BlockHash"), XFUploadClient::md5(bytes)}};
    const auto answer = m_client->postMultipart(m_blockUrl + QStringLiteral("/block/bput"), XFUploadClient::signedFields(policy),
                                                QStringLiteral("FileData"), XFUploadClient::nowTime(), bytes, kLongTimeoutMs,
                                                [this](qint64 sent, qint64 all) {
                                                    if (all > 0)
                                                        setProgress(float(double(sent) / double(all)));
                                                });
    return answer.isJSON && statusSaysDone(answer.json) ? Outcome::Done : Outcome::Failed;
}

XFUploadRequestView::Outcome XFUploadRequestView::mergeFile(XFFileEntity& file)
{
    const QJsonObject policy{{QStringLiteral("Expiration"), XFUploadClient::nowTime()}, {QStringLiteral("SaveToken"), m_saveToken}};
    QMap<QString, QString> fields;
    for (const auto& [k, v] : XFUploadClient::signedFields(policy))
        fields.insert(k, v);
    const auto answer = m_client->postForm(m_blockUrl + QStringLiteral("/block/mkfile"), fields, kLongTimeoutMs);
    if (!answer.isJSON || !statusSaysDone(answer.json))
        return Outcome::Failed;
    const QString key = keyText(answer.json, "FileKey");
    if (key.isEmpty())
        return Outcome::Failed;  // a merge without a key has not made the file
    file.fileKey = key;
    return Outcome::Done;
}

void XFUploadRequestView::start()
{
    const FileList files = fileArray();
    const qint64 count = files.size();
    if (count == 0)
        return;
    XFUploadClient client;
    m_client = &client;
    for (qint64 i = 0; i < count; ++i) {
        XFFileEntity& file = *files[i];
        m_index = i;
        file.fileKey = QString(QLatin1String(""));
        // One streaming pass over the file gives its MD5 and size for every step; a file
        // that cannot be read is given up and keeps the empty key.
        m_fileMd5 = fileMd5(file);
        if (m_fileMd5.isNull())
            continue;
        const Outcome exists = attempt([&] { return existFile(file); });
        if (exists != Outcome::Absent)
            continue;  // already on the server (with its key), or the check was given up

        if (file.fileType == QLatin1String("png"))
            file.fileType = QStringLiteral("jpg");
        // The size is known once the MD5 has been taken (it reads the file).
        file.blockCount = file.fileSize / blockSize() + (file.fileSize % blockSize() ? 1 : 0);
        const Outcome init = attempt([&] { return initFile(file); });
        showCount(i + 1, count, 0);
        if (init != Outcome::Done)
            continue;

        bool blocksSent = true;
        for (qint64 j = 0; j < file.blockCount; ++j) {
            m_blockIndex = j;
            if (attempt([&] { return sendBlock(file, j); }) != Outcome::Done) {
                blocksSent = false;
                break;
            }
        }
        if (!blocksSent)
            continue;

        showProgress(1);
        attempt([&] { return mergeFile(file); });
    }
    m_client = nullptr;
}

namespace {
std::atomic<qint64> g_blockSize{XFUploadRequestView::kBlockSize};
} // namespace

qint64 XFUploadRequestView::blockSize() { return g_blockSize.load(); }

void XFUploadRequestView::setBlockSizeForTesting(qint64 bytes) { g_blockSize = bytes > 0 ? bytes : kBlockSize; }
