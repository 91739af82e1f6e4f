#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace platform::db {

class Row;

// The order of rows taken in memory, as an ORDER BY would give it: each row's values of the
// order's fields become one key of bytes, which compare byte by byte in that order: NULL
// lowest, then numbers by value, texts in Polish alphabetical order without regard to letter
// case, then blobs; a descending field the other way round. So the rows are sorted without
// the collation or a variant in the comparisons, and the sort needs nothing but the keys (it
// may run on another thread).
class RowOrder {
public:
    struct Field {
        int index;
        bool ascending = true;
    };
    explicit RowOrder(std::vector<Field> fields);

    // Keeps, as keys are added, the first count of them in the order, so that sorted() tells
    // those first ones without a pass over every key.
    void keepFirst(size_t count) { m_firstCount = count; }
    // Appends the key of the next row.
    void add(const Row& row);
    size_t size() const { return m_head.size(); }
    // The rows' indexes (as added) in the order; rows with equal keys keep the order they were
    // added in. Stops, answering an empty list, once cancel turns true.
    std::vector<int> sorted(const std::atomic<bool>* cancel = nullptr) const;
    // The same, the first firstCount in the order given to firstReady (from the sorting
    // thread) as soon as they are known, before the rest is sorted.
    std::vector<int> sorted(const std::atomic<bool>* cancel, size_t firstCount,
                            const std::function<void(std::vector<int>)>& firstReady) const;
    // Where a key stands in the order and the count keys from it on (it first), found in
    // linear time before the rest is sorted.
    struct Slice {
        size_t place = 0;
        std::vector<int> keys;
    };
    // The same, and with a key kept (kept >= 0) the slice of keptCount keys from it on given
    // to keptReady once the first ones are told, before the rest is sorted.
    std::vector<int> sorted(const std::atomic<bool>* cancel, size_t firstCount,
                            const std::function<void(std::vector<int>)>& firstReady, int kept,
                            size_t keptCount, const std::function<void(Slice)>& keptReady) const;

private:
    // Compares two keys by their numbers heads (eight bytes from the offset from, which every
    // key's beginning before it shares), then the rest.
    int compare(const std::vector<quint64>& heads, size_t from, int a, int b) const;
    // Whether key a comes before key b (equal keys in the order added), from their bytes.
    bool before(int a, int b) const;

    std::vector<Field> m_fields;
    // Every key, one after another; where each starts (one more entry than keys: the end).
    std::string m_arena;
    std::vector<size_t> m_start{0};
    // A key's first eight bytes as a number, which decide most comparisons.
    std::vector<quint64> m_head;
    // With keepFirst: how many, and the first ones so far, a heap whose top comes last.
    size_t m_firstCount = 0;
    std::vector<int> m_first;
};

}  // namespace platform::db
