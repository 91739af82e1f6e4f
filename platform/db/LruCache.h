#pragma once

#include <QHash>
#include <QString>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db {

// A map by statement text that keeps at most capacity entries and, when full, forgets the
// one used longest ago. Finding or inserting an entry makes it the most recently used.
template <class Value>
class LruCache {
public:
    explicit LruCache(int capacity) : m_capacity(capacity) {}

    int size() const { return static_cast<int>(m_index.size()); }
    int capacity() const { return m_capacity; }

    // The value kept under key, now the most recently used; null when there is none.
    Value* find(const QString& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it.value());
        return &m_order.front().second;
    }

    // Takes the entry of key out of the cache: the caller has its value.
    std::optional<Value> take(const QString& key) {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return std::nullopt;
        Value value = std::move(it.value()->second);
        m_order.erase(it.value());
        m_index.erase(it);
        return value;
    }

    // Keeps value under key as the most recently used. Answers what the cache let go of:
    // the value key had before, or, when the cache was full, the least recently used one.
    std::optional<Value> insert(const QString& key, Value value) {
        if (Value* kept = find(key)) {
            std::swap(*kept, value);
            return value;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        if (size() <= m_capacity)
            return std::nullopt;
        Value oldest = std::move(m_order.back().second);
        m_index.remove(m_order.back().first);
        m_order.pop_back();
        return oldest;
    }

    void clear() {
        m_order.clear();
        m_index.clear();
    }

    // Empties the cache, answering every value it kept.
    std::vector<Value> takeAll() {
        std::vector<Value> values;
        values.reserve(m_order.size());
        for (auto& entry : m_order)
            values.push_back(std::move(entry.second));
        m_order.clear();
        m_index.clear();
        return values;
    }

private:
    using Entry = std::pair<QString, Value>;
    int m_capacity;
    // Most recently used first.
    std::list<Entry> m_order;
    QHash<QString, typename std::list<Entry>::iterator> m_index;
};

}  // namespace platform::db
