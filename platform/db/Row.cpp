#include "platform/db/Row.h"

#include <sqlite3.h>

#include <QVarLengthArray>
#include <cstdlib>
#include <cstring>

namespace platform::db {

namespace {

enum Tag : unsigned char { Null, Integer, Real, Text, Blob, Kept };

constexpr size_t kHeader = 3;  // cell count (2 bytes), flags
constexpr unsigned char kHasKept = 1;

using Buffer = QVarLengthArray<unsigned char, 1024>;

void putVarint(Buffer& out, quint64 value) {
    while (value >= 0x80) {
        out.append(static_cast<unsigned char>(value | 0x80));
        value >>= 7;
    }
    out.append(static_cast<unsigned char>(value));
}

quint64 getVarint(const unsigned char*& p) {
    quint64 value = 0;
    int shift = 0;
    while (*p & 0x80) {
        value |= quint64(*p++ & 0x7f) << shift;
        shift += 7;
    }
    value |= quint64(*p++) << shift;
    return value;
}

void putInteger(Buffer& out, qint64 value) {
    out.append(Integer);
    putVarint(out, (quint64(value) << 1) ^ quint64(value >> 63));
}

void putBytes(Buffer& out, Tag tag, const void* data, size_t size) {
    out.append(tag);
    putVarint(out, size);
    out.append(static_cast<const unsigned char*>(data), static_cast<qsizetype>(size));
}

void putReal(Buffer& out, double value) {
    out.append(Real);
    unsigned char bytes[sizeof(double)];
    std::memcpy(bytes, &value, sizeof(double));
    out.append(bytes, sizeof(double));
}

// A variant no other tag keeps as it is: copied onto the heap, its address in the cell.
void putKept(Buffer& out, const QVariant& value) {
    out.append(Kept);
    auto* kept = new QVariant(value);
    unsigned char bytes[sizeof(kept)];
    std::memcpy(bytes, &kept, sizeof(kept));
    out.append(bytes, sizeof(kept));
}

// Whether put() kept a variant apart.
bool put(Buffer& out, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            out.append(Null);
            return false;
        case QMetaType::LongLong:
            putInteger(out, value.toLongLong());
            return false;
        case QMetaType::Double:
            putReal(out, value.toDouble());
            return false;
        case QMetaType::QString: {
            const QString text = value.toString();
            if (text.isNull())
                break;
            const QByteArray utf8 = text.toUtf8();
            // Only a text that reads back the same is packed.
            if (QString::fromUtf8(utf8) != text)
                break;
            putBytes(out, Text, utf8.constData(), static_cast<size_t>(utf8.size()));
            return false;
        }
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            if (data.isNull())
                break;
            putBytes(out, Blob, data.constData(), static_cast<size_t>(data.size()));
            return false;
        }
        default:
            break;
    }
    putKept(out, value);
    return true;
}

QVariant* keptAt(const unsigned char* p) {
    QVariant* kept = nullptr;
    std::memcpy(&kept, p, sizeof(kept));
    return kept;
}

// Past the cell that begins at p.
const unsigned char* skip(const unsigned char* p) {
    switch (*p++) {
        case Integer:
            getVarint(p);
            return p;
        case Real:
            return p + sizeof(double);
        case Text:
        case Blob: {
            const quint64 size = getVarint(p);
            return p + size;
        }
        case Kept:
            return p + sizeof(QVariant*);
        default:
            return p;
    }
}

unsigned char* finish(const Buffer& out, size_t count, bool kept) {
    if (count == 0)
        return nullptr;
    auto* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(out.size())));
    std::memcpy(data, out.constData(), static_cast<size_t>(out.size()));
    data[0] = static_cast<unsigned char>(count & 0xff);
    data[1] = static_cast<unsigned char>(count >> 8);
    data[2] = kept ? kHasKept : 0;
    return data;
}

Buffer header() {
    Buffer out;
    out.resize(kHeader);
    return out;
}

}  // namespace

Row::Row(std::initializer_list<QVariant> values) {
    assign(std::vector<QVariant>(values));
}

Row::Row(const std::vector<QVariant>& values) {
    assign(values);
}

Row::Row(const Row& other) {
    copyFrom(other);
}

Row& Row::operator=(const Row& other) {
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

void Row::copyFrom(const Row& other) {
    if (!other.m_data)
        return;
    const size_t bytes = other.packedSize();
    m_data = static_cast<unsigned char*>(std::malloc(bytes));
    std::memcpy(m_data, other.m_data, bytes);
    if (!(m_data[2] & kHasKept))
        return;
    // Each copy owns its kept variants.
    const size_t count = size();
    unsigned char* p = m_data + kHeader;
    for (size_t i = 0; i < count; ++i) {
        if (*p == Kept) {
            auto* kept = new QVariant(*keptAt(p + 1));
            std::memcpy(p + 1, &kept, sizeof(kept));
        }
        p = const_cast<unsigned char*>(skip(p));
    }
}

Row& Row::operator=(Row&& other) noexcept {
    if (this != &other) {
        release();
        m_data = other.m_data;
        other.m_data = nullptr;
    }
    return *this;
}

Row::~Row() {
    release();
}

void Row::release() {
    if (!m_data)
        return;
    if (m_data[2] & kHasKept) {
        const size_t count = size();
        const unsigned char* p = m_data + kHeader;
        for (size_t i = 0; i < count; ++i) {
            if (*p == Kept)
                delete keptAt(p + 1);
            p = skip(p);
        }
    }
    std::free(m_data);
    m_data = nullptr;
}

void Row::assign(const std::vector<QVariant>& values) {
    Buffer out = header();
    bool kept = false;
    for (const QVariant& value : values)
        kept = put(out, value) || kept;
    m_data = finish(out, values.size(), kept);
}

Row Row::fromStatement(sqlite3_stmt* stmt, int count) {
    Buffer out = header();
    bool kept = false;
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                putInteger(out, sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                putReal(out, sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                putBytes(out, Text, text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
                break;
            }
            case SQLITE_BLOB: {
                const void* data = sqlite3_column_blob(stmt, i);
                const int size = sqlite3_column_bytes(stmt, i);
                // A blob of no bytes reads as a null QByteArray, as SQLite gives it.
                if (size == 0) {
                    putKept(out, QVariant(QByteArray()));
                    kept = true;
                } else {
                    putBytes(out, Blob, data, static_cast<size_t>(size));
                }
                break;
            }
            default:
                out.append(Null);
        }
    }
    Row row;
    row.m_data = finish(out, static_cast<size_t>(count), kept);
    return row;
}

size_t Row::size() const {
    return m_data ? size_t(m_data[0]) | (size_t(m_data[1]) << 8) : 0;
}

const unsigned char* Row::cell(size_t index) const {
    if (index >= size())
        return nullptr;
    const unsigned char* p = m_data + kHeader;
    for (size_t i = 0; i < index; ++i)
        p = skip(p);
    return p;
}

const QVariant Row::at(size_t index) const {
    const unsigned char* p = cell(index);
    if (!p)
        return QVariant();
    switch (*p++) {
        case Integer: {
            const quint64 z = getVarint(p);
            return QVariant(static_cast<qint64>((z >> 1) ^ (~(z & 1) + 1)));
        }
        case Real: {
            double value = 0;
            std::memcpy(&value, p, sizeof(double));
            return QVariant(value);
        }
        case Text: {
            const quint64 size = getVarint(p);
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(size)));
        }
        case Blob: {
            const quint64 size = getVarint(p);
            return QVariant(
                QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(size)));
        }
        case Kept:
            return *keptAt(p);
        default:
            return QVariant();
    }
}

bool Row::isNull(size_t index) const {
    const unsigned char* p = cell(index);
    if (!p || *p == Null)
        return true;
    if (*p == Kept) {
        const QVariant& kept = *keptAt(p + 1);
        return !kept.isValid() || kept.isNull();
    }
    return false;
}

bool Row::utf8At(size_t index, std::string_view& text) const {
    const unsigned char* p = cell(index);
    if (!p || *p != Text)
        return false;
    ++p;
    const quint64 size = getVarint(p);
    text = std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(size));
    return true;
}

void Row::set(size_t index, const QVariant& value) {
    std::vector<QVariant> all = values();
    if (index >= all.size())
        all.resize(index + 1);
    all[index] = value;
    release();
    assign(all);
}

std::vector<QVariant> Row::values() const {
    const size_t count = size();
    std::vector<QVariant> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(at(i));
    return out;
}

size_t Row::packedSize() const {
    if (!m_data)
        return 0;
    const size_t count = size();
    const unsigned char* p = m_data + kHeader;
    for (size_t i = 0; i < count; ++i)
        p = skip(p);
    return static_cast<size_t>(p - m_data);
}

}  // namespace platform::db
