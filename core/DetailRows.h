#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace core {

// A list of detail rows that a card shows and stores with its record (an employee's machines,
// a machine's certificates, a notification's employees). It remembers the rows as they were
// read, and the save writes only the difference from them: a line the clerk added is inserted,
// one he removed deleted, one he changed updated in the columns he changed. Rows another
// workstation added, removed or changed meanwhile stay as it left them. Inside the save's
// transaction verify() finds a row both changed (or one removed and the other changed, or both
// added with other values): the save then asks, and "Tak" writes this clerk's lines over.
//
// A line of the screen stands for the stored rows whose keys it carries (one, or several rows
// of the same values that the card shows once); a line the clerk added carries none. The first
// identityColumns of columns tell what a line is (the linked machine of an employee's
// machines): a line added that another workstation added too (same identity) is not added
// twice. The list's statements are the program's, on the data module's connection; a failed
// read or write throws platform::db::DbError.
class DetailRows {
public:
    struct Line {
        QStringList keys;    // the stored rows the line stands for; none: added on the card
        QStringList values;  // in the order of columns
    };
    // Where a card's list item keeps its line's keys (a QStringList), so that what the clerk
    // does to the item is done to its stored rows.
    static constexpr int KeysRole = Qt::UserRole + 2;

    // condition (SQL on the table's columns; empty: none) keeps to the rows the card can show
    // (those of employees on file): a row it leaves out is neither shown nor ever written.
    DetailRows(QString table, QString keyColumn, QString parentColumn, QStringList columns,
               int identityColumns = 0, QString condition = QString());

    // Reads the stored rows of the record parentId: what the card will show. Read before the
    // card reads its list, so that another workstation's change between the two reads can only
    // bring a question, never be written over unseen.
    void remember(const QString& parentId);
    // Nothing remembered: a new record, whose lines are all added.
    void forget();
    bool isRemembered() const { return m_remembered; }
    const QString& table() const { return m_table; }
    const QString& keyColumn() const { return m_keyColumn; }
    const QString& parentColumn() const { return m_parentColumn; }
    const QStringList& columns() const { return m_columns; }

    // The stored rows as remembered, one line each, in the order of their keys.
    std::vector<Line> rememberedLines() const;
    // The lines the screen shows now, at the save.
    void setShown(std::vector<Line> lines);
    // Whether the lines shown differ from the rows remembered.
    bool changed() const;

    // Inside the save's transaction, before it writes: false when another workstation changed
    // or removed a row this clerk changed or removed, or added one he added with other values.
    bool verify() const;
    // Writes the difference inside the save's transaction, for the record parentId (a record
    // not remembered: every line shown is inserted). With overwrite (the clerk's "Tak"), a row
    // this clerk changed is written whatever another workstation did to it meanwhile.
    void write(const QString& parentId, bool overwrite) const;
    // After the save is committed: the rows as stored now are what is remembered.
    void refresh();
    // A save without a card's list (a whole record written as given): the stored rows become
    // lines, with no check. A line without keys takes a stored row of the same values, else one
    // of the same identity, else is inserted; a stored row no line takes is deleted. Inside the
    // save's transaction.
    void writeAll(const QString& parentId, std::vector<Line> lines);

private:
    using Rows = std::map<qlonglong, QStringList>;

    Rows read(const QString& parentId) const;
    QString identityOf(const QStringList& values) const;
    // The stored row of another workstation that a line added here duplicates, or 0.
    qlonglong addedElsewhere(const Rows& stored, const QStringList& values) const;
    void insert(const QString& parentId, const QStringList& values) const;
    void update(qlonglong key, const QStringList& from, const QStringList& to) const;
    void remove(qlonglong key) const;

    QString m_table;
    QString m_keyColumn;
    QString m_parentColumn;
    QStringList m_columns;
    int m_identityColumns;
    QString m_condition;
    QString m_parentId;
    bool m_remembered = false;
    Rows m_rows;
    std::vector<Line> m_shown;
    bool m_shownSet = false;
};

}  // namespace core
