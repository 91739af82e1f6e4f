#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/DetailRows.h"
#include "core/TStringMap.h"
#include "employees/uLogPracownicy.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// The employee editor: personal, address and employment data on three tabs, the
// dictionaries and the employment type, the machines the employee operates (kept in the
// editor until the save), the card print; the save is the employee record's
// (InsertEmployee, UpdateEmployee). Execute answers 1 when confirmed (saved, or "Nie" to
// the save question of an existing employee), 2 when cancelled.
class TPracownikForm : public QDialog {
    Q_OBJECT
public:
    explicit TPracownikForm(QWidget* owner = nullptr);

    // id "0" or empty: a new employee.
    int Execute(const QString& id, int accessLevel);

    void LoadEmployee();
    void ClearFields();
    // An information box with the title and the one description sql finds for name.
    void ShowDescription(const QString& name, const QString& sql, const QString& title);
    // The machine list.
    void LoadMachines();
    void AddMachineRow(const QStringList& answer);
    // The editor's values as the save takes them.
    EmployeeValues collectValues() const;

    // Handlers.
    void sbOKClick();
    void sbAnulujClick();
    void sbDrukujPracownikaClick();
    void btKomorkaClick();
    void btStanowiskoClick();
    void btTypPraClick();
    void btRztClick();
    void sbInfoKomorkaClick();
    void sbInfoStanowiskoClick();
    void sbInfoTypClick();
    void sbDodajMaszyneClick();
    void lvMaszynyDblClick();
    void lvMaszynyChange(QTreeWidgetItem* item);
    void sbInfoMaszynaClick();

    const QString& RecordId() const { return m_recordId; }
    // "FK_RZT": the chosen employment type.
    core::TStringMap Values;
    // The machines as read, written by difference at the save.
    core::DetailRows m_machines;

    platform::ui::THeaderLabel* lblHeader = nullptr;
    TXEdit* editKod = nullptr;
    TXEdit* editNazwisko = nullptr;
    TXEdit* editImie = nullptr;
    QCheckBox* ckNieaktywny = nullptr;
    QTabWidget* pcPracownik = nullptr;
    QWidget* tsStanowisko = nullptr;
    QWidget* tsAdresy = nullptr;
    QWidget* tsInne = nullptr;
    TXEdit* editKomorka = nullptr;
    platform::ui::TFlatButton* btKomorka = nullptr;
    platform::ui::TFlatButton* sbInfoKomorka = nullptr;
    TXEdit* editStanowisko = nullptr;
    platform::ui::TFlatButton* btStanowisko = nullptr;
    platform::ui::TFlatButton* sbInfoStanowisko = nullptr;
    TXEdit* editTypPracownika = nullptr;
    platform::ui::TFlatButton* btTypPra = nullptr;
    platform::ui::TFlatButton* sbInfoTyp = nullptr;
    TXEdit* edRzt = nullptr;
    platform::ui::TFlatButton* btRzt = nullptr;
    QTreeWidget* lvMaszyny = nullptr;
    platform::ui::TFlatButton* sbDodajMaszyne = nullptr;
    platform::ui::TFlatButton* sbInfoMaszyna = nullptr;
    QLabel* laStawka = nullptr;
    TXEdit* edStawkaRbh = nullptr;
    QLabel* laZlGodz = nullptr;
    TXEdit* editUlica = nullptr;
    TXEdit* editKodPocztowy = nullptr;
    TXEdit* editMiejscowosc = nullptr;
    QComboBox* cbWojewodztwo = nullptr;
    TXEdit* editTelStac = nullptr;
    TXEdit* editTelKom = nullptr;
    TXEdit* editEmail = nullptr;
    TXDateTimePicker* dtpDataZatrudnienia = nullptr;
    TXDateTimePicker* dtDataZwolnienia = nullptr;
    TXEdit* editDowod = nullptr;
    TXEdit* editPesel = nullptr;
    TXEdit* editNip = nullptr;
    TXDateTimePicker* dtpDataUrodzenia = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    platform::ui::TFlatButton* sbDrukujPracownika = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    // FormKeyPress: Enter confirms, Esc cancels, only while the form itself has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    // The dictionary pick list of a table into the box; a cancelled pick leaves "(brak)".
    void pickDictionary(TXEdit* box, const QString& table, const QString& idColumn,
                        const QString& nameColumn, const QString& descColumn,
                        const QString& nameCaption, const QString& caption);
    // The name of one dictionary row into the box; the message when it is not found.
    void lookupName(TXEdit* box, const QString& sql, const QString& id, const QString& message);
    bool isNew() const;
    // The machine list is changed: a save writes its rows again.
    void markMachinesChanged();

    QString m_recordId = QStringLiteral("0");
    int m_accessLevel = 0;
    // The columns the clerk changed since the card showed the stored employee: what a save
    // writes. "pra2mas" is the machine list.
    core::CardColumns* m_columns = nullptr;
    // On while the editor itself fills the machine list.
    bool m_filling = false;
    // Whether the voivodeships the editor read while it was made were read whole: it does
    // not open otherwise.
    bool m_madeRead = false;
};

}  // namespace employees
