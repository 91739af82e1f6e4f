#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/TStringMap.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"

class QPushButton;
namespace machines {
class TOwnDrawnTabs;
}

// The machines module (module 100): the list of machines, equipment and tools over the
// saved query qMasMaszyny with its filter panel (dates, location, requests only, kind,
// frozen searches), live search, colours (red: a request, yellow: an open repair or an
// overdue inspection), the details column, and in the lower half the tabs of what belongs
// to the current machine, each list following the machine through the main list's
// dataset. Only the active tab's list is open. Adds, edits and clones machines through
// the machine card and deletes the bookmarked ones.
class TMaszynyFrame : public ModuleFrame {
    Q_OBJECT
public:
    explicit TMaszynyFrame(QWidget* owner);
    ~TMaszynyFrame() override;

    // Rebuilds the list's conditions from the kind and the filter panel and refreshes it:
    // 0 keeps the current row, a positive id makes that machine current. Reversed filter
    // dates only warn.
    void RefreshMachineList(int idToLocate);
    // Closes every tab list and opens the one of sheet.
    void OpenDetailTab(QWidget* sheet);
    // Shows the tabs "Osprzęt" and "Maszyny" that fit the kind item (4 leaves them).
    void ShowKindTabs(int kindItem);

    // Tool-bar commands over the list or the chosen machines (the bookmarked rows, or the
    // current one): the list print, the full register report, the Excel export, bar-code
    // labels, the column choice, the periodic state assessment of the current machine, the
    // daily inspection card and a quick notification for the current machine.
    void sbDrukujMaszynyClick();
    void sbDrukujMaszynaRepClick();
    void sbExcelClick();
    void sbKodKresDrukujClick();
    void sbStanMaszynyClick();
    void SpeedButton8Click();
    void sbDodajPowiadomienieClick();
    // The full register report of the machines of params' "ID" condition in the preview.
    void PrintMachineReport(core::TStringMap* params);
    // Right "O", then the quick notification of the current machine typed by the active
    // tab (none for a tab without a key).
    void AddMachineNotification();
    // The notification key of a sheet ("LOKALIZACJA", ...); empty for a tab without one.
    static QString NotificationKindOfTab(const QString& sheetName);

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbKlonujClick();
    void sbUsunClick();
    // "Dodaj zgłoszenie naprawy/przeglądu": a new request of the current machine (right
    // "L"); the list stays on the machine whatever the form did.
    void sbDodajZgloszenieClick();
    void sbFiltrujClick();
    void sbPokazWszystkoClick() override;
    void grRodzajChange();
    void dbgMaszynyTitleClick(int column);
    void dbgMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void pcMaszynyChange(int index);
    // "Lokalizacja" tab.
    void sbDodajLokalizacjeClick();
    void sbEdytujLokalizacjeClick();
    void sbUsunLokalizacjeClick();
    // "Naprawy" tab: the repair card of the repairs module; deletes need "N" and "9".
    void sbDodajNapraweClick();
    void sbEdytujNapraweClick();
    void sbUsunNapraweClick();
    // "Przeglądy" tab: the inspection editor of the inspections module, the list refreshed
    // whatever it did; deletes need "R" and "9".
    void sbDodajPrzegladClick();
    void sbEdytujPrzegladClick();
    void sbUsunPrzegladClick();
    void sbKlonujPrzegladClick();
    // "Wypadki" tab: the accident editor of the employees module; a delete removes the
    // accident with its people in one transaction, asking for every selected row.
    void sbDodajWypadekClick();
    void sbEdytujWypadekClick();
    void sbUsunWypadekClick();
    void EditMachineAccident(const QString& accidentId, const QString& machineId,
                             const QString& machineName);
    // "Części" tab: parts linked from the parts picker; unlinking needs no right.
    void sbDodajCzeClick();
    void sbUsunCzeClick();
    // "Osprzęt" (the current item is a machine) and "Maszyny" (it is equipment) tabs.
    void sbDodOspClick();
    void sbOspDoMasClick();
    void sbUsunOspClick();
    void sbDodMasClick();
    void sbMasDoOspClick();
    void sbUsunMasClick();
    // "Części" tab: the list to Excel, sheet "Czesci".
    void sbCzesciExcelClick();
    // "Pracownicy" tab: the assignment dialog; deletes ask for every selected row.
    void sbDodajPracownikaClick();
    void sbEdytujPracownikaClick();
    void sbUsunPracownikaClick();
    void EditMachineEmployee(const QString& assignmentId, const QString& machineId,
                             const QString& machineName, const QString& employeeId,
                             const QString& surname, const QString& firstName);
    // The rows marked in a tab, taken at the click: for each one question, and on "Tak" while the
    // row is still on file the statement made for its key, the list then read from its first
    // row; "Nie mogę usunąć wpisu!" when it failed.
    void DeleteMarkedDetailRows(const QString& sheetName, const QString& keyField,
                                const QString& question,
                                const std::function<QString(const QString& key)>& statement);
    // "Szkolenia" tab: links trainings chosen in the employees module (once per machine);
    // editing edits the shared training itself.
    void sbDodajSzkolenieClick();
    void sbEdytujSzkolenieClick();
    void sbUsunSzkolenieClick();
    void EditMachineTraining(const QString& linkId, const QString& machineId,
                             const QString& machineName);
    // "Dokumenty" tab: the attach dialog, always followed by a refresh; the delete runs
    // one statement and leaves the file in place.
    void sbDodajDokClick();
    void sbEdDokClick();
    void sbUruchomDokClick();
    void sbUsunDokClick();
    bool AddMachineDocument(const QString& machineId);
    bool EditMachineDocument(const QString& documentId);
    bool DeleteMachineDocument(const QString& documentId);
    // "Pomiary Elektryczne" tab: true when the dialog saved.
    void sbDodajPomiarClick();
    void sbEdytujPomiarClick();
    void sbUsunPomiarClick();
    bool AddMeasurement(const QString& machineId);
    bool EditMeasurement(const QString& measurementId);
    // "Uprawnienia" tab: the permissions a machine requires, kept in the employees module's
    // permission dialog; deletes ask for every selected row.
    void sbDodajUprawnienieClick();
    void sbEdytujUprawnienieClick();
    void sbUsunUprawnienieClick();
    // "Ubezpieczenia" tab.
    void sbDodUbzClick();
    void sbEdUbzClick();
    void btUsUbzClick();
    // The insurance editor for a new policy of the machine / for a policy: the saved id, 0
    // or less when nothing was saved. DeleteInsurance: 1 when deleted.
    int AddInsurance(int machineId);
    int EditInsurance(int insuranceId);
    int DeleteInsurance(int insuranceId);

    // Components.
    platform::ui::TFlatButton* sbDodaj;
    platform::ui::TFlatButton* sbEdytuj;
    platform::ui::TFlatButton* sbKlonuj;
    platform::ui::TFlatButton* sbUsun;
    platform::ui::TFlatButton* sbDrukujMaszyny;
    platform::ui::TFlatButton* sbDrukujMaszynaRep;
    platform::ui::TFlatButton* sbExcel;
    platform::ui::TFlatButton* sbKodKresDrukuj;
    platform::ui::TFlatButton* sbStanMaszyny;
    platform::ui::TFlatButton* SpeedButton8;
    QPushButton* sbDodajPowiadomienie;
    platform::ui::TFlatButton* sbZglosz = nullptr;
    QCheckBox* ckDataZakupu;
    QCheckBox* ckDataOdbioru;
    TXDateTimePicker* dtOd;
    TXDateTimePicker* dtDo;
    platform::ui::TFlatButton* sbFiltruj;
    TXComboBox* xcbLok;
    QCheckBox* ckTylkoZgloszenia;
    platform::grid::TXDBGrid* dbgMaszyny;
    TXPanel* pnlSzczegoly;
    QScrollArea* pnlSzczegolyTabeli;
    TDBDetails* dbDetailsMaszyny;
    QWidget* pnlInne;
    machines::TOwnDrawnTabs* pcMaszyny;
    TxDataSet* qMasMaszyny;
    // Buttons of the tabs.
    platform::ui::TFlatButton* sbDodajLokalizacje = nullptr;
    platform::ui::TFlatButton* sbEdytujLokalizacje = nullptr;
    platform::ui::TFlatButton* sbUsunLokalizacje = nullptr;
    platform::ui::TFlatButton* sbDodajNaprawe = nullptr;
    platform::ui::TFlatButton* sbEdytujNaprawe = nullptr;
    platform::ui::TFlatButton* sbUsunNaprawe = nullptr;
    platform::ui::TFlatButton* sbDodajPrzeglad = nullptr;
    platform::ui::TFlatButton* sbEdytujPrzeglad = nullptr;
    platform::ui::TFlatButton* sbUsunPrzeglad = nullptr;
    platform::ui::TFlatButton* sbKlonujPrzeglad = nullptr;
    platform::ui::TFlatButton* sbDodajWypadek = nullptr;
    platform::ui::TFlatButton* sbEdytujWypadek = nullptr;
    platform::ui::TFlatButton* sbUsunWypadek = nullptr;
    platform::ui::TFlatButton* sbCzesciExcel = nullptr;
    platform::ui::TFlatButton* sbDodajCze = nullptr;
    platform::ui::TFlatButton* sbUsunCze = nullptr;
    platform::ui::TFlatButton* sbDodOsp = nullptr;
    platform::ui::TFlatButton* sbOspDoMas = nullptr;
    platform::ui::TFlatButton* sbUsunOsp = nullptr;
    platform::ui::TFlatButton* sbDodMas = nullptr;
    platform::ui::TFlatButton* sbMasDoOsp = nullptr;
    platform::ui::TFlatButton* sbUsunMas = nullptr;
    platform::ui::TFlatButton* sbDodajPracownika = nullptr;
    platform::ui::TFlatButton* sbEdytujPracownika = nullptr;
    platform::ui::TFlatButton* sbUsunPracownika = nullptr;
    platform::ui::TFlatButton* sbDodajSzkolenie = nullptr;
    platform::ui::TFlatButton* sbEdytujSzkolenie = nullptr;
    platform::ui::TFlatButton* sbUsunSzkolenie = nullptr;
    platform::ui::TFlatButton* sbDodajDok = nullptr;
    platform::ui::TFlatButton* sbEdDok = nullptr;
    platform::ui::TFlatButton* sbUsunDok = nullptr;
    platform::ui::TFlatButton* sbUruchomDok = nullptr;
    platform::ui::TFlatButton* sbDodajPomiar = nullptr;
    platform::ui::TFlatButton* sbEdytujPomiar = nullptr;
    platform::ui::TFlatButton* sbUsunPomiar = nullptr;
    platform::ui::TFlatButton* sbDodUbz = nullptr;
    platform::ui::TFlatButton* sbEdUbz = nullptr;
    platform::ui::TFlatButton* btUsUbz = nullptr;
    platform::ui::TFlatButton* sbDodajUprawnienie = nullptr;
    platform::ui::TFlatButton* sbEdytujUprawnienie = nullptr;
    platform::ui::TFlatButton* sbUsunUprawnienie = nullptr;
    TADORefreshData* rdMaszyny;

    // One sheet of pcMaszyny with its read-only list (none for the requests and events
    // sheets, whose lists belong to other modules).
    struct DetailTab {
        QWidget* sheet = nullptr;
        platform::grid::TXDBGrid* grid = nullptr;
        TxDataSet* query = nullptr;
        TADORefreshData* rd = nullptr;
    };
    QList<DetailTab> Tabs;
    // The sheet named so, or null.
    QWidget* Sheet(const QString& name) const;
    // The tab of that sheet (an empty one for an unknown name).
    const DetailTab& Tab(const QString& sheetName) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The repairs module's card on a repair of the current machine ("0": a new one) with its
    // service firm: 1 saved, 2 cancelled.
    int showRepairCard(const QString& repairId, const QString& firmId);
    void buildForm();
    // The bar's own end: the commands after the search, the right-hand panel "Panel21", and
    // 28-pixel buttons.
    void buildTopBarEnd();
    // The details panel at the right of the list, its caption on the panel.
    QWidget* newDetailsPanel();
    void buildTabs();
    void buildTabButtons();
    // The main list has a current machine / the tab's list has rows.
    bool hasMachine() const;
    bool hasRows(const QString& sheetName) const;
    // After a location changed: the filter's places and the machine list on the same row.
    void locationsChanged();
    // The equipment tabs from the machine's side (true) or the equipment's.
    void addEquipmentLink(bool fromMachine);
    void toggleEquipmentMount(bool fromMachine);
    void removeEquipmentLink(bool fromMachine);

    bool m_refreshing = false;
    // The purchase/acceptance date and place filter of the list.
    MachineDateFilter m_dateFilter;
};

// The inspection editor (inspections module) on inspection inspectionId ("0": a new
// inspection of the machine): the inspection's id when saved, else 0. The message and the
// machine name take no part.
int EditMachineInspection(const QString& message, const QString& inspectionId,
                          const QString& machineId, const QString& machineName);

// Adds a location to the machine in the location editor: the new LOKALIZACJE id, 0 when
// cancelled, -1 when the machine does not exist.
int AddMachineLocation(int machineId);
// Edits the location: its id, 0 when cancelled, -1 when it or its machine does not exist.
int EditMachineLocation(int locationId);

// Refills the location filter: "...Dowolna..." and every place of LOKALIZACJE.
void FillLocationFilter(TMaszynyFrame* frame);
// The list's delete: rights M and 9, the question, then DeleteMachine for every
// bookmarked machine (a failure does not stop the next, but a fault of the database does:
// it would meet them all); the list is refreshed after, unless such a fault stopped the
// first machine.
void DeleteSelectedMachines(TMaszynyFrame* frame);
