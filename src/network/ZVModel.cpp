#include "ZVModel.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
// The mapper reads keys and texts where the parsed document keeps them, which Qt offers only
// through its private headers (qt6-base-private-dev, the same Qt version as the rest).
#include <QtCore/private/qcborvalue_p.h>
#include <QtCore/private/qjson_p.h>
#include <QtCore/private/qstringconverter_p.h>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace zv {

const std::vector<const FieldBase*>& Meta::fields() const
{
    std::call_once(m_flattenOnce, [this] {
        if (m_parent)
            m_all = m_parent->fields();
        for (const auto& owned : m_own) {
            const FieldBase* f = owned.get();
            // A redeclared field replaces the base one of the same name.
            auto it = std::find_if(m_all.begin(), m_all.end(), [f](const FieldBase* g) { return g->name() == f->name(); });
            if (it != m_all.end())
                *it = f;
            else
                m_all.push_back(f);
        }
        // A field's name is its key, and a class has each name once.
        m_byKey.reserve(qsizetype(m_all.size()));
        for (const FieldBase* f : m_all)
            m_byKey.insert(f->key(), f);
    });
    return m_all;
}

const FieldBase* Meta::fieldForKey(const QString& key) const
{
    fields();
    return m_byKey.value(key);
}

namespace {
QString decimalText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

bool Convert<QString>::read(QString& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        out = v.toString();
        return true;
    case QJsonValue::Double:
    {
        // Integers keep their exact digits, beyond what a double could hold.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(notIntegral);
        out = n != notIntegral ? QString::number(n) : decimalText(v.toDouble());
        return true;
    }
    case QJsonValue::Bool:
        out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

bool Convert<bool>::read(bool& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        out = v.toBool();
        return true;
    case QJsonValue::Double:
        out = v.toDouble() != 0;
        return true;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes") {
            out = true;
        } else if (s == u"false" || s == u"no") {
            out = false;
        } else {
            out = s.toDouble() != 0;
        }
        return true;
    }
    default:
        return false;
    }
}

bool Convert<double>::read(double& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        out = v.toDouble();
        return true;
    case QJsonValue::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QJsonValue::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        out = ok ? d : 0;
        return true;
    }
    default:
        return false;
    }
}

namespace {
qint64 saturatedInteger(double d)
{
    // Converting a double outside qint64's range is undefined, and a server may send 1e300.
    // 2^63 is exact as a double; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(d))
        return 0;
    if (d >= limit)
        return std::numeric_limits<qint64>::max();
    if (d < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}
} // namespace

bool readIntegerValue(qint64& out, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double: {
        // Exact digits where the number is an integer that fits; saturated or truncated otherwise.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(notIntegral);
        out = n != notIntegral ? n : saturatedInteger(v.toDouble());
        return true;
    }
    case QJsonValue::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        qint64 n = s.toLongLong(&ok);
        if (!ok) {
            const double d = s.toDouble(&ok);
            n = ok && std::isfinite(d) ? saturatedInteger(d) : 0;
        }
        out = n;
        return true;
    }
    default:
        return false;
    }
}

bool Convert<QStringList>::read(QStringList& out, const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    QStringList list;
    for (const QJsonValue& element : v.toArray()) {
        QString s;
        if (Convert<QString>::read(s, element))
            list.append(s);
    }
    out = std::move(list);
    return true;
}

namespace {
const QCborContainerPrivate* storage(const QCborValue& v) { return QJsonPrivate::Value::container(v); }
} // namespace

Lookahead::Lookahead(const QJsonArray& array)
    : m_storage(storage(QCborValue(QCborArray::fromJsonArray(array)))), m_size(array.size())
{
    // The array's storage outlives the temporary it was reached through: the caller holds the array.
}

namespace {

void prefetchLines(const void* start, qsizetype bytes)
{
    const char* p = static_cast<const char*>(start);
    for (const char* end = p + bytes; p < end; p += 64)
        __builtin_prefetch(p);
}

constexpr int kWarmChildren = 16;

// Level 0 is a stored object's header; level 1 its keys and values; level 2 the headers of the
// objects and lists it holds; level 3 their keys and values, and so on down. Each level needs the
// one above it in the cache already, which the steps before have brought in.
void warm(const QCborContainerPrivate* d, int level)
{
    if (level == 0) {
        __builtin_prefetch(d);
        return;
    }
    if (level == 1) {
        prefetchLines(d->elements.constData(), d->elements.size() * qsizetype(sizeof(QtCbor::Element)));
        prefetchLines(d->data.constData(), d->data.size());
        return;
    }
    // A record holding a long list warms only the head of it: the list's own reading warms the rest.
    int children = 0;
    for (const QtCbor::Element& e : d->elements) {
        if (e.flags & QtCbor::Element::IsContainer && e.container) {
            warm(e.container, level - 2);
            if (++children == kWarmChildren)
                return;
        }
    }
}

// Records two levels down (a list of records inside a record) are as deep as lists usually go.
constexpr int kWarmLevels = 6;

} // namespace

void Lookahead::at(qsizetype index) const
{
    const auto* d = static_cast<const QCborContainerPrivate*>(m_storage);
    if (!d)
        return;
    // The record a step ahead gets its deepest level, the one kWarmLevels steps ahead its header.
    for (int level = 0; level < kWarmLevels; ++level) {
        const qsizetype i = index + kWarmLevels - level;
        if (i >= m_size)
            continue;
        const QtCbor::Element& e = d->elements.at(i);
        if (e.flags & QtCbor::Element::IsContainer && e.container)
            warm(e.container, level);
    }
}

} // namespace zv

#define ZV_INSTANTIATE_FIELD(T)                                                                    \
    template class zv::Field<T>;                                                                   \
    template void zv::addField<T>(zv::Meta&, const char*, T ZVModel::*);
ZV_COMMON_FIELD_TYPES(ZV_INSTANTIATE_FIELD)
#undef ZV_INSTANTIATE_FIELD

zv::Meta& ZVModel::zvMeta()
{
    static zv::Meta meta("ZVModel", nullptr);
    return meta;
}

namespace {

using QtCbor::ByteData;
using QtCbor::Element;

// How a text is stored: UTF-16, Latin-1 or (with neither flag) UTF-8.
constexpr Element::ValueFlags kTextForm = Element::StringIsUtf16 | Element::StringIsAscii;

// The texts of the records are copied out of the document into shared blocks rather than into one
// allocation each: a list of records holds tens of thousands of short texts, and making and freeing
// each on its own cost more than the parse itself. A text in a block is an ordinary QString that
// holds the block; a block is freed with the last text in it, so a text kept after its record is
// gone keeps at most one block alive. A text changed in place while others share its block is
// copied first, as any shared QString is; once it is the block's only holder it may grow over the
// texts that were there before it.
class TextBlocks {
public:
    QString make(const ByteData& bytes, Element::ValueFlags form)
    {
        // UTF-16 takes two bytes a character; Latin-1 one; UTF-8 at least one.
        const bool utf16 = form & Element::StringIsUtf16;
        const qsizetype most = utf16 ? bytes.len / 2 : bytes.len;
        if (most > kLongText)
            return utf16 ? bytes.toString() : form & Element::StringIsAscii ? QString(bytes.asLatin1()) : bytes.toUtf8String();
        char16_t* text = room(most);
        qsizetype n = most;
        if (utf16) {
            memcpy(text, bytes.byte(), size_t(n) * sizeof(char16_t));
        } else if (form & Element::StringIsAscii) {
            const auto* latin1 = reinterpret_cast<const uchar*>(bytes.byte());
            for (qsizetype i = 0; i < n; ++i)
                text[i] = latin1[i];
        } else {
            // The decoder QString::fromUtf8 uses, so that a text reads the same either way.
            QChar* start = reinterpret_cast<QChar*>(text);
            n = QUtf8::convertToUnicode(start, bytes.asUtf8StringView()) - start;
        }
        return take(text, n);
    }

    // Digits written for a number read into a text field.
    QString make(qint64 number)
    {
        char digits[24];
        // Twenty digits and a sign fit: to_chars cannot run out of room.
        const qsizetype n = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
        char16_t* text = room(n);
        for (qsizetype i = 0; i < n; ++i)
            text[i] = char16_t(digits[i]);
        return take(text, n);
    }

private:
    static constexpr qsizetype kBlockChars = 1024;
    static constexpr qsizetype kLongText = 128;

    // Where a text of at most `most` characters and its terminating zero go.
    char16_t* room(qsizetype most)
    {
        if (m_block.size - m_used < most + 1)
            newBlock();
        return m_block.ptr + m_used;
    }

    QString take(char16_t* text, qsizetype n)
    {
        text[n] = 0;  // QString hands its data out as a terminated string
        m_used += n + 1;
        m_block.d->ref();
        return QString(QString::DataPointer(m_block.d, text, n));
    }

    void newBlock()
    {
        // The block's own pointer marks its capacity in `size` and never shows as a text.
        QString::DataPointer block(QTypedArrayData<char16_t>::allocate(kBlockChars));
        block.size = block.d ? block.d->constAllocatedCapacity() : 0;
        m_block = std::move(block);
        m_used = 0;
    }

    // The block being filled stays with the thread from one reading to the next.
    QString::DataPointer m_block;
    qsizetype m_used = 0;
};

// What the mapper remembers, on this thread, of the last object it read into each class: the keys
// in the order the object held them (a parsed object keeps its keys sorted, and the objects of a
// list nearly always have the same keys), each with the field it fills and the last text read into
// that field. A key is compared with the one at the same place last time in the document's own
// bytes; only a key that differs is made into a text and looked up by name. A text equal to the
// last one read into the same field shares it instead of being copied out of the document again:
// lists repeat their states, codes and names record after record. A field whose texts keep
// changing (ids, titles, times) stops being compared and is copied straight away.
struct KeyOrder {
    struct Entry {
        QByteArray key;             // the key's bytes as the document stores them
        Element::ValueFlags keyForm;
        bool known = false;         // key holds a key; its field may be none (a key no field reads)
        const zv::FieldBase* field = nullptr;
        const ByteData* lastBytes = nullptr;  // in the document being read
        Element::ValueFlags lastForm;
        QString lastText;
        int misses = 0;             // texts in a row that differed from the last one
    };
    std::vector<Entry> entries;
    bool holdsTexts = false;
};

// A field whose last few texts all differed is unlikely to repeat the next one.
constexpr int kMissesBeforeCopying = 3;

// Keys and the texts compared are short: a plain loop beats a call to memcmp.
bool sameBytes(const char* a, const char* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool sameBytes(const ByteData& a, Element::ValueFlags aForm, const ByteData& b, Element::ValueFlags bForm)
{
    return (aForm & kTextForm) == (bForm & kTextForm) && a.len == b.len && sameBytes(a.byte(), b.byte(), a.len);
}

struct MapperState {
    std::unordered_map<const zv::Meta*, KeyOrder> orders;  // node-based: an order stays put
    const zv::Meta* lastMeta = nullptr;
    KeyOrder* last = nullptr;
    std::vector<KeyOrder*> holding;
    TextBlocks blocks;
    int depth = 0;

    KeyOrder& orderFor(const zv::Meta* meta)
    {
        if (meta != lastMeta) {
            last = &orders[meta];
            lastMeta = meta;
        }
        return *last;
    }
    // The remembered texts point into the document: they are let go when the outermost record is
    // filled, so that no document outlives its reading.
    void release()
    {
        for (KeyOrder* order : holding) {
            for (KeyOrder::Entry& e : order->entries) {
                e.lastBytes = nullptr;
                e.lastText = QString();
                e.misses = 0;
            }
            order->holdsTexts = false;
        }
        holding.clear();
    }
};

thread_local MapperState mapperState;

struct Reading {
    MapperState& state;
    explicit Reading(MapperState& s) : state(s) { ++state.depth; }
    ~Reading()
    {
        if (--state.depth == 0)
            state.release();
    }
};

} // namespace

void ZVModel::setKeyValues(const QJsonObject& object)
{
    if (object.isEmpty())
        return;
    const zv::Meta& m = meta();
    MapperState& state = mapperState;
    const Reading reading(state);
    KeyOrder& order = state.orderFor(&m);
    // The object's own storage (a JSON object is a CBOR map inside): its keys and texts are read
    // where they lie, while the JSON side hands other values to their fields.
    const QCborValue asCbor(QCborMap::fromJsonObject(object));
    const QCborContainerPrivate* d = QJsonPrivate::Value::container(asCbor);
    std::size_t i = 0;
    auto jt = object.constBegin();
    for (qsizetype k = 0, end = d->elements.size(); k + 1 < end; k += 2, ++jt, ++i) {
        // A record field may fill a record of this same class and so change the entries: none
        // is held across a field's reading.
        if (i == order.entries.size())
            order.entries.emplace_back();
        const zv::FieldBase* f;
        {
            KeyOrder::Entry& e = order.entries[i];
            const Element& keyElement = d->elements.at(k);
            const ByteData* key = d->byteData(keyElement);
            if (key && e.known && e.key.size() == key->len && (e.keyForm & kTextForm) == (keyElement.flags & kTextForm) &&
                sameBytes(e.key.constData(), key->byte(), key->len)) {
                f = e.field;
            } else {
                f = m.fieldForKey(jt.key());
                e = KeyOrder::Entry{};
                e.field = f;
                if (key) {
                    e.key = QByteArray(key->byte(), key->len);
                    e.keyForm = keyElement.flags;
                    e.known = true;
                }
            }
        }
        if (!f)
            continue;
        QString ZVModel::*const text = f->text();
        const Element& valueElement = d->elements.at(k + 1);
        if (text && valueElement.type == QCborValue::Integer) {
            this->*text = state.blocks.make(valueElement.value);
            continue;
        }
        if (text && valueElement.type == QCborValue::String) {
            const ByteData* bytes = d->byteData(valueElement);
            const Element::ValueFlags form = valueElement.flags;
            if (!bytes || bytes->len == 0) {
                this->*text = d->stringAt(k + 1);
                continue;
            }
            KeyOrder::Entry& e = order.entries[i];
            if (e.misses >= kMissesBeforeCopying) {
                this->*text = state.blocks.make(*bytes, form);
                continue;
            }
            if (e.lastBytes && sameBytes(*e.lastBytes, e.lastForm, *bytes, form)) {
                e.misses = 0;
                this->*text = e.lastText;
                continue;
            }
            ++e.misses;
            e.lastText = state.blocks.make(*bytes, form);
            e.lastBytes = bytes;
            e.lastForm = form;
            this->*text = e.lastText;
            if (!order.holdsTexts) {
                order.holdsTexts = true;
                state.holding.push_back(&order);
            }
            continue;
        }
        f->read(*this, jt.value());
    }
}

QJsonObject ZVModel::keyValues() const
{
    QJsonObject object;
    for (const zv::FieldBase* f : meta().fields()) {
        const QJsonValue v = f->write(*this);
        if (!v.isUndefined())
            object.insert(f->key(), v);
    }
    return object;
}
