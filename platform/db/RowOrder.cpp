#include "platform/db/RowOrder.h"

#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#include "platform/db/JetCollation.h"
#include "platform/db/Row.h"

namespace platform::db {
namespace {

// The first byte of a value's key: its kind, in SQLite's order of kinds.
enum : char { NullKind = 1, NumberKind = 2, TextKind = 3, BlobKind = 4 };

// A number as eight bytes that compare as the numbers do.
void appendNumber(double value, std::string& out) {
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// Bytes that hold a zero, escaped so that the closing zero stays the lowest byte.
void appendEscaped(const QByteArray& bytes, std::string& out) {
    for (const char c : bytes) {
        if (c == 0 || c == 1) {
            out.push_back(1);
            out.push_back(static_cast<char>(c + 1));
        } else {
            out.push_back(c);
        }
    }
    out.push_back(0);
}

struct CancelSort {};

}  // namespace

RowOrder::RowOrder(std::vector<Field> fields) : m_fields(std::move(fields)) {}

void RowOrder::add(const Row& row) {
    const size_t start = m_arena.size();
    for (const Field& field : m_fields) {
        const size_t from = m_arena.size();
        const auto index = static_cast<size_t>(field.index);
        std::string_view text;
        if (row.isNull(index)) {
            m_arena.push_back(NullKind);
        } else if (row.utf8At(index, text)) {
            m_arena.push_back(TextKind);
            // The collation's key has no zero byte: the closing zero sorts a text before
            // every longer one it begins.
            appendPolishSortKey(text, m_arena);
            m_arena.push_back(0);
        } else {
            const QVariant value = row.at(index);
            if (value.typeId() == QMetaType::QByteArray) {
                m_arena.push_back(BlobKind);
                appendEscaped(value.toByteArray(), m_arena);
            } else {
                m_arena.push_back(NumberKind);
                appendNumber(value.toDouble(), m_arena);
            }
        }
        // Descending: every byte inverted, the closing zero of a text becoming the highest.
        if (!field.ascending) {
            for (size_t i = from; i < m_arena.size(); ++i)
                m_arena[i] = static_cast<char>(~static_cast<unsigned char>(m_arena[i]));
        }
    }
    m_start.push_back(m_arena.size());
    quint64 head = 0;
    const size_t length = std::min<size_t>(8, m_arena.size() - start);
    for (size_t k = 0; k < length; ++k)
        head |= quint64(static_cast<unsigned char>(m_arena[start + k])) << (56 - 8 * k);
    m_head.push_back(head);
    if (m_firstCount > 0) {
        const int added = static_cast<int>(m_head.size() - 1);
        const auto beforeKey = [this](int a, int b) { return before(a, b); };
        if (m_first.size() < m_firstCount) {
            m_first.push_back(added);
            std::push_heap(m_first.begin(), m_first.end(), beforeKey);
        } else if (before(added, m_first.front())) {
            std::pop_heap(m_first.begin(), m_first.end(), beforeKey);
            m_first.back() = added;
            std::push_heap(m_first.begin(), m_first.end(), beforeKey);
        }
    }
}

bool RowOrder::before(int a, int b) const {
    const size_t la = m_start[a + 1] - m_start[a];
    const size_t lb = m_start[b + 1] - m_start[b];
    const int c =
        std::memcmp(m_arena.data() + m_start[a], m_arena.data() + m_start[b], std::min(la, lb));
    if (c != 0)
        return c < 0;
    return la != lb ? la < lb : a < b;
}

namespace {

// Up to eight bytes of a key from an offset, as a number that compares as they do.
quint64 headAt(const char* key, size_t length, size_t from) {
    quint64 head = 0;
    for (size_t k = 0; k < 8 && from + k < length; ++k)
        head |= quint64(static_cast<unsigned char>(key[from + k])) << (56 - 8 * k);
    return head;
}

}  // namespace

int RowOrder::compare(const std::vector<quint64>& heads, size_t from, int a, int b) const {
    if (heads[a] != heads[b])
        return heads[a] < heads[b] ? -1 : 1;
    const size_t la = m_start[a + 1] - m_start[a];
    const size_t lb = m_start[b + 1] - m_start[b];
    // Both hold the common beginning and the eight bytes after it.
    const size_t skip = std::min({from + 8, la, lb});
    const int c = std::memcmp(m_arena.data() + m_start[a] + skip,
                              m_arena.data() + m_start[b] + skip, std::min(la, lb) - skip);
    return c != 0 ? c : (la < lb ? -1 : (la > lb ? 1 : 0));
}

std::vector<int> RowOrder::sorted(const std::atomic<bool>* cancel) const {
    return sorted(cancel, 0, {});
}

std::vector<int> RowOrder::sorted(const std::atomic<bool>* cancel, size_t firstCount,
                                  const std::function<void(std::vector<int>)>& firstReady) const {
    return sorted(cancel, firstCount, firstReady, -1, 0, {});
}

std::vector<int> RowOrder::sorted(const std::atomic<bool>* cancel, size_t firstCount,
                                  const std::function<void(std::vector<int>)>& firstReady, int kept,
                                  size_t keptCount,
                                  const std::function<void(Slice)>& keptReady) const {
    // The first ones kept as the keys came are told at once, before every key is sorted.
    const bool keptFirst = firstReady && firstCount > 0 && 4 * firstCount < m_head.size() &&
                           m_firstCount == firstCount && m_first.size() == firstCount;
    if (keptFirst) {
        std::vector<int> first = m_first;
        std::sort(first.begin(), first.end(), [this](int a, int b) { return before(a, b); });
        firstReady(std::move(first));
    }
    std::vector<int> order(m_head.size());
    std::iota(order.begin(), order.end(), 0);
    // Keys that all begin alike (texts of one prefix) are told apart by the bytes after the
    // beginning they share: those make the number compared first.
    const size_t count = m_head.size();
    size_t from = 0;
    std::vector<quint64> heads;
    if (count > 1) {
        const char* first = m_arena.data();
        from = m_start[1];
        for (size_t i = 1; i < count && from > 0; ++i) {
            const char* key = m_arena.data() + m_start[i];
            const size_t length = std::min(from, m_start[i + 1] - m_start[i]);
            size_t same = 0;
            while (same < length && key[same] == first[same])
                ++same;
            from = same;
        }
    }
    if (from == 0) {
        heads = m_head;
    } else {
        heads.resize(count);
        for (size_t i = 0; i < count; ++i)
            heads[i] = headAt(m_arena.data() + m_start[i], m_start[i + 1] - m_start[i], from);
    }
    try {
        // Equal keys keep the order they were added in.
        const auto before = [&](int a, int b) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                throw CancelSort{};
            const int c = compare(heads, from, a, b);
            return c != 0 ? c < 0 : a < b;
        };
        // The kept key's place (the keys before it) and the keys from it on, the first of them
        // apart from the rest and sorted: each in linear time.
        const auto tellKept = [&] {
            if (!keptReady || kept < 0 || static_cast<size_t>(kept) >= count || keptCount == 0)
                return;
            Slice slice;
            for (size_t i = 0; i < count; ++i) {
                if (static_cast<int>(i) == kept)
                    continue;
                if (before(static_cast<int>(i), kept))
                    ++slice.place;
                else
                    slice.keys.push_back(static_cast<int>(i));
            }
            const size_t rest = std::min(keptCount - 1, slice.keys.size());
            const auto end = slice.keys.begin() + static_cast<std::ptrdiff_t>(rest);
            std::nth_element(slice.keys.begin(), end, slice.keys.end(), before);
            slice.keys.erase(end, slice.keys.end());
            std::sort(slice.keys.begin(), slice.keys.end(), before);
            slice.keys.insert(slice.keys.begin(), kept);
            keptReady(std::move(slice));
        };
        if (!keptFirst && firstReady && firstCount > 0 && 4 * firstCount < count) {
            // The first ones apart from the rest (in linear time), sorted, told; then the rest.
            const auto split = order.begin() + static_cast<std::ptrdiff_t>(firstCount);
            std::nth_element(order.begin(), split, order.end(), before);
            std::sort(order.begin(), split, before);
            firstReady(std::vector<int>(order.begin(), split));
            tellKept();
            std::sort(split, order.end(), before);
        } else {
            tellKept();
            std::sort(order.begin(), order.end(), before);
        }
    } catch (const CancelSort&) {
        return {};
    }
    return order;
}

}  // namespace platform::db
