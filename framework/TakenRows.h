#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TxRefreshData;
namespace platform::grid {
class TGridBase;
}

// The rows an action acts on, taken when the clerk acts (a button, a key, a menu item, a double
// click), before any question the action asks: the current row of a list or the rows marked in
// its grid, each with its key and the fields the action reads. After the question the action
// acts on these rows, whatever the list shows by then (read again in another order, the minute's
// refresh, another workstation's change seen, its marks gone), never on the row current then.
// A row another workstation deleted meanwhile is left out, and the clerk told of it once
// ("Rekord usunięto na innym stanowisku."): nothing is done for it.
//
//     TakenRows rows = TakenRows::Marked(rdPowiadomienia, {QStringLiteral("id_pow")});
//     if (!rows.Confirm(QStringLiteral("Czy na pewno chcesz usunąć ...?")))
//         return;
//     for (const QString& id : rows.values(QStringLiteral("id_pow")))
//         DeleteNotification(id);
//
// A row is on file while the list's view holds a row with its key (the list's row key, or its
// primary key).
class TakenRows {
public:
    TakenRows() = default;
    // The current row of list; none when it has no rows.
    static TakenRows Current(TxRefreshData* list, const QStringList& fields = {});
    // The rows marked in grid (the list's own grid when null), in the order shown; none when
    // none is marked.
    static TakenRows Marked(TxRefreshData* list, const QStringList& fields = {},
                            platform::grid::TGridBase* grid = nullptr);
    // The marked rows, or the current row when none is marked.
    static TakenRows MarkedOrCurrent(TxRefreshData* list, const QStringList& fields = {},
                                     platform::grid::TGridBase* grid = nullptr);
    // The rows of list whose primary key is one of keys, which the caller took when the clerk
    // acted (a list frame's command hands its row's key to its delete).
    static TakenRows Keys(TxRefreshData* list, const QStringList& keys);

    bool isEmpty() const { return m_rows.empty(); }
    int count() const { return static_cast<int>(m_rows.size()); }
    // A field of a row (the first by default) as the list showed it when it was taken: a field
    // given when the rows were taken, or one of the key; empty otherwise.
    QString value(const QString& field, int row = 0) const;
    // The field of every row, in order.
    QStringList values(const QString& field) const;

    // Asks question. "Tak" keeps the rows still on file (those gone told once) and answers
    // whether any is left; any other answer keeps none and answers false. With no row taken
    // the question is asked all the same, and the answer is false.
    bool Confirm(const QString& question);
    // Asks question: whether the clerk answered "Tak", for an action that goes on after it
    // whatever came of its rows (the list read again); KeepOnFile then keeps those on file.
    bool Ask(const QString& question);
    // Keeps the rows still on file, those gone told once, and answers whether any is left: for
    // an action whose questions are its own (one for each row, or one after a check).
    bool KeepOnFile();
    // Whether a row is still on file; told when it is gone.
    bool OnFile(int row) const;

private:
    struct Row {
        QStringList key;
        QStringList fields;
    };
    static TakenRows of(TxRefreshData* list, const QStringList& fields);
    void take(const std::function<QString(const QString&)>& text);
    // -1: not known (the cause told); 0 gone; 1 on file.
    int onFile(const Row& row) const;

    QString m_view;
    QStringList m_keyColumns;
    QStringList m_fields;
    std::vector<Row> m_rows;
};
