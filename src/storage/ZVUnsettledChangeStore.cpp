#include "ZVUnsettledChangeStore.h"

#include "Keychain.h"
#include "ZVUnsettledChange.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

ZVPredicate ofBook(ZVUnsettledStore::Book book) { return ZVPredicate::equal(QStringLiteral("book"), int(book)); }

// No one's rows (sent while no one was signed in) have no user, which the database keeps as NULL:
// they are looked for as such, since no text, the empty one neither, equals NULL.
ZVPredicate ofUser(ZVUnsettledStore::Book book, const QString& user)
{
    return ofBook(book) && ZVPredicate::equal(QStringLiteral("userId"), user.isEmpty() ? QVariant() : QVariant(user));
}

ZVPredicate named(ZVUnsettledStore::Book book, const QString& user, const QString& name)
{
    return ofUser(book, user) && ZVPredicate::equal(QStringLiteral("name"), name);
}

const QStringList& secretKeys()
{
    static const QStringList keys = ZVUnsettledStore::passwordKeys() + ZVUnsettledStore::codeKeys();
    return keys;
}

// The keychain's entry of every row's secrets: {"<book>\n<user>\n<name>": {key: secret}}.
const QString kSecretsKey = QStringLiteral("unsettledChangeSecrets");

QString secretsName(ZVUnsettledStore::Book book, const QString& user, const QString& name)
{
    return QString::number(int(book)) + u'\n' + user + u'\n' + name;
}

QJsonObject keptSecrets()
{
    return QJsonDocument::fromJson(platform::Keychain::shared().secretForKey(kSecretsKey).toUtf8()).object();
}

bool keepSecrets(const QJsonObject& all)
{
    if (all.isEmpty())
        return platform::Keychain::shared().removeSecret(kSecretsKey);
    return platform::Keychain::shared().setSecret(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)), kSecretsKey);
}

// Takes the secrets out of the keys.
QJsonObject takeSecrets(QJsonObject& keys)
{
    QJsonObject secrets;
    for (const QString& key : secretKeys()) {
        if (keys.contains(key))
            secrets.insert(key, keys.take(key));
    }
    return secrets;
}

// The row's secrets in the keychain in place of those it held (none: forgotten). False when the
// keychain could not keep them: the row must not go to disk without them, or a later run would
// send it again without its password.
bool putSecrets(const QString& name, const QJsonObject& secrets)
{
    QJsonObject all = keptSecrets();
    if (secrets.isEmpty() && !all.contains(name))
        return true;
    if (secrets.isEmpty())
        all.remove(name);
    else
        all.insert(name, secrets);
    return keepSecrets(all);
}

bool deleteAndSave(const ZVUnsettledChange::Objects& rows)
{
    for (const auto& row : rows)
        NSManagedObject::delobject(row);
    return rows.isEmpty() || !ZVUnsettledChange::save();
}

} // namespace

ZVUnsettledChangeStore& ZVUnsettledChangeStore::shared()
{
    static ZVUnsettledChangeStore* store = new ZVUnsettledChangeStore();
    return *store;
}

QList<ZVUnsettledStore::Row> ZVUnsettledChangeStore::rows(Book book, const QString& user)
{
    QList<Row> rows;
    const QJsonObject secrets = keptSecrets();
    for (const auto& stored : ZVUnsettledChange::fetch(ofUser(book, user))) {
        Row row;
        row.name = stored->name();
        row.path = stored->path();
        row.keys = QJsonDocument::fromJson(stored->keys()).object();
        row.time = stored->time();
        row.withToken = stored->withToken() != 0;
        const QString name = secretsName(book, user, row.name);
        // A row an earlier build wrote with its secrets: they move to the keychain now.
        QJsonObject plain = row.keys;
        const QJsonObject held = takeSecrets(plain);
        if (!held.isEmpty() && putSecrets(name, held)) {
            stored->setKeys(QJsonDocument(plain).toJson(QJsonDocument::Compact));
            ZVUnsettledChange::save();
        }
        const QJsonObject kept = secrets.value(name).toObject();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            row.keys.insert(it.key(), it.value());
        rows << row;
    }
    return rows;
}

QStringList ZVUnsettledChangeStore::users(Book book)
{
    QStringList users;
    for (const auto& stored : ZVUnsettledChange::fetch(ofBook(book)))
        if (!users.contains(stored->userId()))
            users << stored->userId();
    return users;
}

bool ZVUnsettledChangeStore::put(Book book, const QString& user, const Row& row)
{
    ZVUnsettledChange::Objects same = ZVUnsettledChange::fetch(named(book, user, row.name));
    const bool isNew = same.isEmpty();
    auto stored = isNew ? ZVUnsettledChange::createNew() : same.takeFirst();
    // Rows of one name are one change: any second one a crash left half-written goes.
    for (const auto& extra : same)
        NSManagedObject::delobject(extra);
    stored->setBook(int(book));
    stored->setUserId(user);
    stored->setName(row.name);
    stored->setPath(row.path);
    QJsonObject keys = row.keys;
    if (!putSecrets(secretsName(book, user, row.name), takeSecrets(keys))) {
        if (isNew)
            NSManagedObject::delobject(stored);
        return false;
    }
    stored->setKeys(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    stored->setTime(row.time);
    stored->setWithToken(row.withToken ? 1 : 0);
    if (!ZVUnsettledChange::save())
        return true;
    // The book keeps the entry and writes it again; a row left waiting in the context would be
    // written beside that one by whatever saves next.
    if (isNew)
        NSManagedObject::delobject(stored);
    return false;
}

bool ZVUnsettledChangeStore::remove(Book book, const QString& user, const QString& name)
{
    putSecrets(secretsName(book, user, name), {});
    return deleteAndSave(ZVUnsettledChange::fetch(named(book, user, name)));
}

void ZVUnsettledChangeStore::removeAll(Book book)
{
    forgetSecrets(book);
    deleteAndSave(ZVUnsettledChange::fetch(ofBook(book)));
}

void ZVUnsettledChangeStore::forgetSecrets(Book book)
{
    QJsonObject all = keptSecrets();
    const QString prefix = QString::number(int(book)) + u'\n';
    const QStringList names = all.keys();
    for (const QString& name : names) {
        if (name.startsWith(prefix))
            all.remove(name);
    }
    keepSecrets(all);
}
