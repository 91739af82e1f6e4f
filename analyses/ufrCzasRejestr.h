#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <vector>

#include "analyses/uLogCzas.h"
#include "platform/controls/StoredValue.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// The hours card "Karta roboczogodzin": one month of one machine for one employee, a row
// per day with the employee's units ("Jednostki", editable), the units of all employees
// ("Suma") and the machine's counter ("Stan Licznika", editable: a reading gives the day's
// units). "&Zatwierdź" writes the days typed in one transaction and then turns the machine's
// due activities into notifications. A refused cell keeps its text in the editor and the
// line under the grid says why.
class TfrCzasRejestr : public QDialog {
    Q_OBJECT
public:
    explicit TfrCzasRejestr(QWidget* owner);

    // Machine, employee 1 and the month of date; loads and allows editing. The reads are one
    // opening (core::ReadWhole): false, the cause told once, when one failed; the card is
    // not shown then.
    bool OpenFor(const QString& machineId, const QDate& date);
    // Reads the month (throws platform::db::DbError when a read fails) and shows it.
    void LoadMonth(const QString& machineId, const QString& employeeId, const QDate& date);
    // Reads the chosen month again after a change of month, machine or employee, or by
    // "Odczytaj ponownie": the first failed read ends it, told once, and the card shows
    // NotReadNotice() in place of the days, nothing editable, until a read succeeds.
    // "Zatwierdź" refuses such a month. False when it was not read.
    bool Reload();
    bool MonthRead() const { return m_month.Read; }

    // Why text is refused in the cell (row 0 is day 1; columns 1 and 3); empty when it
    // passes.
    QString CellRefusal(int row, int column, const QString& text) const;
    // An edit of the cell ending with text: refused, the reason shows under the grid and
    // false; accepted, the month is recomputed and shown.
    bool CellEdited(int row, int column, const QString& text);
    bool CanEditCell(int row, int column) const;

    void sbWybierzMasClick();
    void sbWybierzPracClick();
    void dtpDataChange();
    void sbOKClick();
    void sbAnulujClick();

    const HoursMonth& Month() const { return m_month; }

    QLabel* lblHeader = nullptr;
    QLineEdit* edMas = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    QLineEdit* edPra = nullptr;
    platform::ui::TFlatButton* sbPra = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QTableWidget* sgRob = nullptr;
    // In place of the days while the month is not read: the notice and "Odczytaj ponownie".
    QWidget* paNieOdczytano = nullptr;
    QLabel* laNieOdczytano = nullptr;
    platform::ui::TFlatButton* sbOdczytaj = nullptr;
    QLabel* laBlad = nullptr;
    QLabel* laStan = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

private:
    // Writes the month into the grid, today's row yellow in the current month; a month not
    // read shows the notice instead.
    void showMonth();
    // Whether text is what the cell shows: the clerk typed nothing over it.
    bool leftAsShown(int row, int column, const QString& text) const;

    QString m_machineId;
    QString m_employeeId;
    HoursMonth m_month;
    // Each day's units as read; a day counts as changed only by the clerk's typing into one of
    // its cells a text other than the one shown.
    std::vector<StoredValue> m_days;
    bool m_editable = false;
};

}  // namespace analyses
