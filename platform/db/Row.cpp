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

// An integer as an unsigned number that is small for small values of either sign.
quint64 zigzag(qint64 value) {
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

size_t varintSize(quint64 value) {
    size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

unsigned char* writeVarint(unsigned char* p, quint64 value) {
    while (value >= 0x80) {
        *p++ = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    *p++ = static_cast<unsigned char>(value);
    return p;
}

void putVarint(Buffer& out, quint64 value) {
    unsigned char bytes[10];  // a 64-bit value in 7-bit groups
    out.append(bytes, writeVarint(bytes, value) - bytes);
}

void putInteger(Buffer& out, qint64 value) {
    out.append(Integer);
    putVarint(out, zigzag(value));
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
    if (count <= 0)
        return Row();
    // Each cell read once and the row sized, then written into its own block: a list's rows
    // are read by the million, and a buffer in between would cost more than the reading.
    struct Cell {
        int type;
        quint64 number;  // an integer (zigzag) or a real's bits
        const void* bytes;
        size_t size;
    };
    QVarLengthArray<Cell, 32> cells(count);
    size_t bytes = kHeader;
    bool kept = false;
    for (int i = 0; i < count; ++i) {
        Cell& cell = cells[i];
        cell.type = sqlite3_column_type(stmt, i);
        switch (cell.type) {
            case SQLITE_INTEGER:
                cell.number = zigzag(sqlite3_column_int64(stmt, i));
                bytes += 1 + varintSize(cell.number);
                break;
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(stmt, i);
                std::memcpy(&cell.number, &value, sizeof(double));
                bytes += 1 + sizeof(double);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                // The bytes after the pointer: asked the other way, SQLite may convert the
                // value after telling its size.
                cell.bytes = cell.type == SQLITE_TEXT
                                 ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                 : sqlite3_column_blob(stmt, i);
                cell.size = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
                // A blob of no bytes reads as a null QByteArray, as SQLite gives it.
                if (cell.type == SQLITE_BLOB && cell.size == 0) {
                    bytes += 1 + sizeof(QVariant*);
                    kept = true;
                } else {
                    bytes += 1 + varintSize(cell.size) + cell.size;
                }
                break;
            default:
                bytes += 1;
        }
    }
    auto* data = static_cast<unsigned char*>(std::malloc(bytes));
    data[0] = static_cast<unsigned char>(count & 0xff);
    data[1] = static_cast<unsigned char>(count >> 8);
    data[2] = kept ? kHasKept : 0;
    unsigned char* p = data + kHeader;
    for (const Cell& cell : cells) {
        switch (cell.type) {
            case SQLITE_INTEGER:
                *p++ = Integer;
                p = writeVarint(p, cell.number);
                break;
            case SQLITE_FLOAT:
                *p++ = Real;
                std::memcpy(p, &cell.number, sizeof(double));
                p += sizeof(double);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                if (cell.type == SQLITE_BLOB && cell.size == 0) {
                    *p++ = Kept;
                    auto* value = new QVariant(QByteArray());
                    std::memcpy(p, &value, sizeof(value));
                    p += sizeof(value);
                    break;
                }
                *p++ = cell.type == SQLITE_TEXT ? Text : Blob;
                p = writeVarint(p, cell.size);
                if (cell.size > 0)
                    std::memcpy(p, cell.bytes, cell.size);
                p += cell.size;
                break;
            default:
                *p++ = Null;
        }
    }
    Row row;
    row.m_data = data;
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

bool Row::numberAt(size_t index, double& value) const {
    const unsigned char* p = cell(index);
    if (!p)
        return false;
    switch (*p++) {
        case Integer: {
            const quint64 z = getVarint(p);
            value = static_cast<double>(static_cast<qint64>((z >> 1) ^ (~(z & 1) + 1)));
            return true;
        }
        case Real:
            std::memcpy(&value, p, sizeof(double));
            return true;
        default:
            return false;
    }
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
