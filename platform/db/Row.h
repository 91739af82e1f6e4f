#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

// One row of a result, its values packed into one block: an integer in the bytes it needs,
// a text as UTF-8, NULL as a byte, so that a long list takes a fraction of what a vector of
// variants would. A value is read back as the variant it was (an integer as qint64, a
// real as double, a text as QString, a blob as QByteArray, NULL as an invalid variant);
// any other kind of variant (a picture, a date, a boolean) is kept as it is. Reading a
// cell unpacks it, so a caller that reads one cell often keeps the variant it got.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<QVariant> values);
    Row(const std::vector<QVariant>& values);  // NOLINT(google-explicit-constructor)
    Row(const Row& other);
    Row(Row&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
    Row& operator=(const Row& other);
    Row& operator=(Row&& other) noexcept;
    ~Row();

    // The values of the current row of a statement, its first count columns.
    static Row fromStatement(sqlite3_stmt* stmt, int count);

    size_t size() const;
    bool empty() const { return size() == 0; }
    // The value of a cell (an invalid variant beyond the last). Constant, so that an
    // assignment to it does not compile: set() writes a cell.
    const QVariant operator[](size_t index) const { return at(index); }
    const QVariant at(size_t index) const;
    const QVariant front() const { return at(0); }
    const QVariant back() const { return at(size() - 1); }
    void set(size_t index, const QVariant& value);
    std::vector<QVariant> values() const;
    operator std::vector<QVariant>() const { return values(); }  // NOLINT

    // Without building a variant: whether a cell is NULL, and a text cell's UTF-8 bytes
    // (false for a cell of another kind).
    bool isNull(size_t index) const;
    bool utf8At(size_t index, std::string_view& text) const;
    // An integer or real cell as a double (false for a cell of another kind).
    bool numberAt(size_t index, double& value) const;

    bool operator==(const Row& other) const { return values() == other.values(); }
    bool operator!=(const Row& other) const { return !(*this == other); }

    // The bytes the row's block takes.
    size_t packedSize() const;

    class const_iterator {
    public:
        const_iterator(const Row* row, size_t index) : m_row(row), m_index(index) {}
        QVariant operator*() const { return m_row->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const Row* m_row;
        size_t m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    void assign(const std::vector<QVariant>& values);
    void copyFrom(const Row& other);
    void release();
    // The first byte of a cell's tag, nullptr beyond the last.
    const unsigned char* cell(size_t index) const;

    // Null for a row of no values; else a block of the cell count, a flag of kept
    // variants and the cells.
    unsigned char* m_data = nullptr;
};

}  // namespace platform::db
