#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QFrame;
class QLineEdit;

namespace platform::files {
class WorkbookReader;
}
namespace platform::ui {
class TButtonBar;
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace maintenance {

class TfrPostep;

// "Import danych z programu Excel": hands out the template workbook "data/zelm.xls",
// and imports a filled workbook (.xls or .xlsx) sheet by sheet: "Maszyny", "Pracownicy",
// "Kontrahenci", "Grupy" and "Magazyn". Row 1 of a sheet holds the headers (found without
// regard to letter case), every further row is one record.
//
// The whole run is one transaction holding the database's write lock; each row runs in a
// savepoint of its own, so a refused row is undone alone while the rows before it stay.
// The run commits once, before the summary, so a stopped or failed run leaves nothing;
// when another workstation holds the lock the run says so after its rollback. After the
// commit the planner's statistics are refreshed (core::RefreshStatistics). Every cell
// reaches its statement as a bound value, so each sheet's statements are prepared once.
// Refused rows are listed with their sheet, row number and reason (in Polish, naming the
// column; the database's own text follows in brackets) in a second box after the summary.
//
// The parts of "Magazyn" are received into one warehouse: the active warehouse with the
// lowest id among those the user's employee works in, else the active one with the lowest
// id. Without an active warehouse a workbook with parts is refused before anything is
// written.
class TfrImport : public QDialog {
    Q_OBJECT
public:
    // One row of a sheet: its headers (row 1, lower case), its cells and its number.
    struct SheetRow {
        const QStringList* headers = nullptr;
        QStringList cells;
        int number = 0;
    };
    // Fails the row being imported; the text is the reason the report lists.
    class RowRefused : public std::runtime_error {
    public:
        explicit RowRefused(const QString& reason)
            : std::runtime_error(reason.toStdString()), Reason(reason) {}
        QString Reason;
    };

    explicit TfrImport(QWidget* owner);
    ~TfrImport() override;

    // Handlers.
    void FormShow();
    void sbSaveClick();
    void sbWybierzClick();
    void btnOKClick();
    void sbPomocClick();
    void sbAnulujClick();

    // Operations.
    // Reads the workbook whole; false when it cannot be read (no file, not a workbook, a
    // damaged or hostile one).
    bool ConnectWorkbook(const QString& path);
    // Copies "data/zelm.xls" of the program folder over target.
    bool CopyTemplate(const QString& target);
    // The version the database states in OPCJE.
    QString DatabaseVersion();
    // The whole import of the connected workbook, without the windows: the five counts
    // (machines, employees, contractors, groups, parts); false (nothing written, reported)
    // when a sheet is missing, the parts have no warehouse to go to, another workstation
    // holds the write lock or the run cannot be committed.
    bool RunImport(int counts[5]);
    // The summary box's text; the warehouse, when given, as the one the parts went into.
    static QString SummaryText(const int counts[5], const QString& warehouse = QString());
    // The warehouse the parts' receipt goes into (see above): its id, 0 when there is no
    // active warehouse or the user's restriction leaves him none; name takes its name. A read
    // that fails throws its DbError.
    int ReceivingWarehouse(QString& name);

    int ImportMachines();
    int ImportEmployees();
    int ImportContractors();
    int ImportGroups();
    // The row loop over one sheet: the headers and columns are paired by position.
    int ImportSheet(const QString& sheet, const QStringList& headers, const QString& table,
                    const QStringList& columns);
    // The fixed tail of columns of a sheet (its table name, "MASZYNY$" and so on), each
    // preceded by ", ".
    QString SheetExtraColumns(const QString& sheetTable) const;
    // The tail's values, in the order of its columns; refuses the row (RowRefused).
    QVariantList SheetExtraValues(const QString& sheetTable, const SheetRow& row);
    // The cell under the header; empty for an empty cell; RowRefused without the header.
    QString CellText(const SheetRow& row, const QString& header) const;
    // The same, "(brak)" for an empty cell.
    QString CellTextOrNone(const SheetRow& row, const QString& header) const;
    bool RecordExists(const QString& table, const QString& column, const QString& value);
    // The lowest / highest value of the column; RowRefused when the table has no row. Kept
    // for the run until the import writes the table or undoes a row.
    QString MinKey(const QString& table, const QString& column);
    QString MaxKey(const QString& table, const QString& column);
    // The cell's text and "Tak"; for an empty cell today's date and "Nie".
    QString DateOrToday(const SheetRow& row, const QString& header, QString& flag) const;
    // A null value for an empty cell, the date as "yyyy-MM-dd" when it reads so;
    // RowRefused otherwise.
    QVariant OptionalDate(const SheetRow& row, const QString& header) const;
    void AfterRowInsert(const QString& table);

    // Sheet "Magazyn": each row a part and a line of one goods receipt made for the run.
    int ImportWarehouse();
    // The new part's key; refuses the row for an empty or stored code or a stored bar code.
    QString ImportPart(const SheetRow& row);
    // The run's receipt, numbered by the warehouse; its key.
    QString CreateReceipt(const SheetRow& row);
    // The row's receipt line; the running totals grow by the line's amounts.
    void AddReceiptLine(const SheetRow& row, const QString& receiptId, const QString& partId,
                        double& net, double& gross, double& vat);
    // Writes one of the receipt's totals (or its rate) after the sheet's last row; a
    // failure is the run's (DbError).
    void SetReceiptField(const QString& receiptId, const QString& column, const QString& value);
    // Inserts one row in a transaction of its own (values bound, "@NULL" as NULL); the key
    // the connection inserted.
    QString InsertRow(const QString& table, const QString& keyColumn, const QStringList& columns,
                      const QStringList& values);
    // The key of the row whose trimmed name equals value in any letter case; 0 when none.
    // Throws platform::db::DbError when the read fails.
    int LookupId(const QString& value, const QString& nameColumn, const QString& table,
                 const QString& keyColumn);

    // Components.
    platform::ui::THeaderLabel* lblHeader;
    platform::ui::TFlatButton* sbSave;
    QFrame* pnlImport;
    QLineEdit* edtExcelPath;
    platform::ui::TFlatButton* sbWybierz;
    platform::ui::TButtonBar* pnlOkAnuluj;
    platform::ui::TFlatButton* sbPomoc;
    platform::ui::TFlatButton* sbImport;
    platform::ui::TFlatButton* sbAnuluj;

    // The rows refused by the last import: "Arkusz ..., wiersz ...: reason".
    QStringList Refused;
    // The name of the warehouse the last import's receipt went into; empty without one.
    QString ReceiptWarehouse;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The state of the run's receipt, restored when a row is rolled back.
    struct Receipt {
        QString id;
        double net = 0;
        double gross = 0;
        double vat = 0;
        QHash<QString, int> rates;  // lines by rate
    };

    // The row loop of a sheet: rows in batches under a savepoint, a refused row rolled
    // back alone and listed. mark (when given) notes what the step keeps in memory and undo
    // puts back what was last noted.
    int rowLoop(const QString& sheet, const std::function<void(const SheetRow&)>& step,
                const std::function<void()>& mark = {}, const std::function<void()>& undo = {});
    // A found or created contractor or part type for a lookup cell; 0 when the cell is empty.
    int lookupOrCreate(const QString& value, const QString& nameColumn, const QString& table,
                       const QString& keyColumn, const QStringList& columns,
                       const QStringList& values);
    // Runs the insert of values (bound as :V0, :V1, ... in the order of columns) into
    // table; a failure refuses the row with its reason.
    void insertValues(const QString& sql, const QString& table, const QStringList& columns,
                      const QVariantList& values);
    // A failed write's reason, in Polish, naming the sheet's column where it can be told;
    // the database's own text follows in brackets.
    QString refusalReason(const QString& table, const QStringList& columns,
                          const QVariantList& values, const QString& message, int code);
    // The first column whose value its type cannot take; empty when none is found.
    QString mismatchedColumn(const QString& table, const QStringList& columns,
                             const QVariantList& values);
    // The lowest or highest key of a table, kept (see MinKey).
    QString extremeKey(const QString& function, const QString& table, const QString& column);
    // Forgets the kept keys of the table, or all of them for an empty name.
    void forgetKeys(const QString& table = QString());
    // Refuses a text longer than its column's declared width.
    void checkWidth(const QString& table, const QString& column, const QString& value);
    // The declared text widths of a table's columns, by lower-case name.
    const QHash<QString, int>& widths(const QString& table);
    // Remembers where a key was imported in the sheet; the row that first had it, or 0.
    int seenAt(const QString& key, int rowNumber);

    std::unique_ptr<platform::files::WorkbookReader> m_workbook;
    TfrPostep* m_progress = nullptr;
    QString m_sheet;
    QHash<QString, int> m_seenKeys;
    QHash<QString, QHash<QString, int>> m_widths;
    Receipt m_receipt;
    // Keys found by the sheet "Magazyn"'s look-ups, by "TABLE.COLUMN" and upper-case value.
    QHash<QString, QHash<QString, int>> m_lookups;
    // MinKey's and MaxKey's answers by "FUNCTION(TABLE.COLUMN)"; empty for an empty table.
    QHash<QString, QString> m_keys;
    // The system employee's key, read once per run.
    std::optional<QString> m_systemEmployee;
    // The sheet columns' headers by the lower-case name of the table column they fill.
    QHash<QString, QString> m_headers;
    // The warehouse of the run's receipt.
    QString m_warehouseId;
    // Today in the short date form, for the run.
    QString m_today;
    // Whether the row being imported has begun a write.
    bool m_wrote = false;
};

// "Import z programu Excel" from the menu: the window, modal over owner.
void ShowExcelImport(QWidget* owner);

}  // namespace maintenance
