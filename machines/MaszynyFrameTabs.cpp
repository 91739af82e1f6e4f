/*
 * Carries out the button commands of the detail tabs that belong to the machine current in
 * qMasMaszyny. A typical handler checks that there is a row to work on and that the user holds the
 * right, takes ids from qMasMaszyny or the tab's query, opens an editor or deletes, and then has
 * the tab's rd read the data again. Editors owned by other modules are reached through
 * core::CallModuleService. Where "not found" and "not read" would look alike, a
 * DatabaseFailureMark set before the call separates them. The free functions at the end open the
 * inspection and location editors without a frame.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/OpenDocument.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/FramePieces.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MachineForms.h"
#include "machines/MachineMeasurements.h"
#include "machines/MaszynyFrameParts.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/Pra2MasFormUnit.h"
#include "machines/ufrDodajDokMas.h"
#include "machines/ufrLokalizacja.h"
#include "machines/ufrMasKodKresPrn.h"
#include "machines/ufrMasPrn.h"
#include "machines/ufrPomiar.h"
#include "machines/ufrUbzEdc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/NaprawyFrameServices.h"

// The commands of the machines frame's lower tabs: the current machine's locations,
// repairs, inspections, accidents, parts, equipment, trainings, employees, documents,
// measurements, insurance and permissions.

using machines::HasFrameRight;
using machines::kFrameAccessLevel;

// A changed location can alter the filter's choices and the machine list as well as the tab, so
// all three are reloaded. The tab comes last because it shows the machine that is current once the
// list has been refreshed.
void TMaszynyFrame::locationsChanged() {
    FillLocationFilter(this);
    RefreshMachineList(0);
    OpenDetailTab(pcMaszyny->currentWidget());
}

void TMaszynyFrame::sbDodajLokalizacjeClick() {
    if (!HasFrameRight(QStringLiteral("M")) || !hasMachine())
        return;
    // Only a positive result, the id of a saved location, reloads the views; 0 means the editor
    // was left without saving and -1 that the machine's row was not read.
    if (AddMachineLocation(qMasMaszyny->FieldText(QStringLiteral("id_mas")).toInt()) > 0)
        locationsChanged();
}

// hasRows is tested before id_lok is read, since without a current row there is no location to
// edit.
void TMaszynyFrame::sbEdytujLokalizacjeClick() {
    if (!HasFrameRight(QStringLiteral("M")) || !hasRows(QStringLiteral("tsLokalizacja")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsLokalizacja"));
    if (EditMachineLocation(tab.query->FieldText(QStringLiteral("id_lok")).toInt()) > 0)
        locationsChanged();
}

// Collects the ids of the selected rows and passes them on as one list, so the user answers one
// question for the whole set. DeleteMachineLocations asks it and drops rows that are already gone.
void TMaszynyFrame::sbUsunLokalizacjeClick() {
    if (!HasFrameRight(QStringLiteral("M")) || !hasRows(QStringLiteral("tsLokalizacja")))
        return;
    QStringList ids;
    core::GetGridSelection(Tab(QStringLiteral("tsLokalizacja")).grid, QStringLiteral("id_lok"),
                           &ids);
    if (!ids.isEmpty() && machines::DeleteMachineLocations(ids) == 1)
        locationsChanged();
}

// Shared by the add and edit commands: repairId "0" asks for a new repair. The firm's name is read
// first because the card is given both id and name; if it cannot be read, the result is 0 and no
// card opens. Callers take 1 as saved.
int TMaszynyFrame::showRepairCard(const QString& repairId, const QString& firmId) {
    QString firmName;
    if (!core::ReadWhole([&] {
            firmName = core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("id_knt"),
                                         firmId, QStringLiteral("nazwa_knt"));
        }))
        return 0;
    return core::CallModuleService(core::ModuleServices().repairs.ShowRepairCard, 0, repairId,
                                   qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                                   qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), QString(),
                                   QString(), QString(), QString(), firmId, firmName,
                                   static_cast<core::TStringMap*>(nullptr));
}

void TMaszynyFrame::sbDodajNapraweClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("N")))
        return;
    // A new repair starts with the lowest contractor as its service firm.
    QString lowest;
    // Without a contractor to start from, the card is not opened.
    if (!machines::ReadLowestContractorId(lowest))
        return;
    if (showRepairCard(QStringLiteral("0"), lowest) == 1)
        Tab(QStringLiteral("tsNaprawy")).rd->Refresh(true);
}

// The firm is looked up in NAPRAWY by the repair's id rather than taken from the tab's query, and
// showRepairCard then finds its name. Both reads must succeed before the card opens.
void TMaszynyFrame::sbEdytujNapraweClick() {
    if (!hasRows(QStringLiteral("tsNaprawy")) || !HasFrameRight(QStringLiteral("N")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsNaprawy"));
    const QString id = tab.query->FieldText(QStringLiteral("id_nap"));
    // The repair's firm is read for its card: not read (told once), the card does not open.
    QString firm;
    if (!core::ReadWhole([&] {
            firm = core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("id_nap"), id,
                                     QStringLiteral("fk_knt"));
        }))
        return;
    if (showRepairCard(id, firm) == 1)
        tab.rd->Refresh(true);
}

// Deleting needs two rights, "N" for repairs and "9" for deleting records, the latter with its own
// refusal text. The tests stop at the first one that fails.
void TMaszynyFrame::sbUsunNapraweClick() {
    if (!hasRows(QStringLiteral("tsNaprawy")) || !HasFrameRight(QStringLiteral("N")) ||
        !HasFrameRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsNaprawy"));
    // The callback deletes one repair by its id; the tab is read again only when DeleteMarkedRows
    // returns true.
    if (DeleteMarkedRows(
            tab.rd, QStringLiteral("id_nap"),
            QStringLiteral(" Czy na pewno chcesz usunąć wybrane naprawy?"),
            [](const QString& id) { repairs::DeleteRepair(id); }, tab.grid))
        tab.rd->Refresh(false);
}

// Inspection id "0" asks for a new one, and the machine's id ties it to the current machine.
void TMaszynyFrame::sbDodajPrzegladClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("R")))
        return;
    // The new inspection current after the read, where it was saved.
    const int id = EditMachineInspection(QString(), QStringLiteral("0"),
                                         qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                                         qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
    // A positive result is the id to make current. Otherwise there is no row to look for, and the
    // tab is simply read again.
    if (id > 0)
        RefreshAndLocate(Tab(QStringLiteral("tsPrzeglady")).rd, QString::number(id));
    else
        Tab(QStringLiteral("tsPrzeglady")).rd->Refresh(true);
}

void TMaszynyFrame::sbEdytujPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")) || !HasFrameRight(QStringLiteral("R")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    // The result is not needed: the edited row is the current one, and the tab is read again
    // whether or not the form was saved.
    EditMachineInspection(QString(), tab.query->FieldText(QStringLiteral("id_prz")),
                          qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                          qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
    tab.rd->Refresh(true);
}

// Follows the repair delete: right "R" for inspections first, then "9" for deleting records, and
// only then the question.
void TMaszynyFrame::sbUsunPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")) || !HasFrameRight(QStringLiteral("R")) ||
        !HasFrameRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    if (DeleteMarkedRows(
            tab.rd, QStringLiteral("id_prz"), QStringLiteral(" Czy na pewno chcesz usunąć wpis ?"),
            [](const QString& id) { inspections::DeleteInspection(id); }, tab.grid))
        tab.rd->Refresh(false);
}

void TMaszynyFrame::sbKlonujPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    const int id = core::CallModuleService(core::ModuleServices().inspections.CloneInspection, 0,
                                           tab.query->FieldText(QStringLiteral("id_prz")).toInt(),
                                           static_cast<QWidget*>(this));
    // A positive result is the id of the copy, which becomes the current row; with 0 the tab stays
    // as it is.
    if (id > 0)
        RefreshAndLocate(tab.rd, QString::number(id));
}

// Serves both adding and editing, with accidentId "0" for a new accident. The tab is read again
// only when the editor reports 1.
void TMaszynyFrame::EditMachineAccident(const QString& accidentId, const QString& machineId,
                                        const QString& machineName) {
    if (core::CallModuleService(core::ModuleServices().employees.MachineAccidentEditor, 0,
                                accidentId, kFrameAccessLevel, machineId, machineName,
                                static_cast<QWidget*>(this)) == 1)
        Tab(QStringLiteral("tsWypadki")).rd->Refresh(true);
}

void TMaszynyFrame::sbDodajWypadekClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("W")))
        return;
    EditMachineAccident(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbEdytujWypadekClick() {
    if (!hasRows(QStringLiteral("tsWypadki")) || !HasFrameRight(QStringLiteral("W")))
        return;
    EditMachineAccident(Tab(QStringLiteral("tsWypadki")).query->FieldText(QStringLiteral("id_wyp")),
                        qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

// Asks about each marked row separately, as the people of the accident go with it. Answering no,
// or a row that is gone, skips that row and the loop goes on with the next.
void TMaszynyFrame::sbUsunWypadekClick() {
    if (!hasRows(QStringLiteral("tsWypadki")) || !HasFrameRight(QStringLiteral("W")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsWypadki"));
    // The keys are taken before the loop because the refresh inside it reloads the tab while later
    // rows are still waiting.
    const TakenRows marked = TakenRows::Marked(tab.rd, {QStringLiteral("id_wyp")}, tab.grid);
    for (int row = 0; row < marked.count(); ++row) {
        // DeleteMachineAccident joins the key into its SQL unconverted, so the conversion has to
        // happen here; a row without a usable key is passed over.
        const QString key = core::SqlId(marked.value(QStringLiteral("id_wyp"), row));
        if (key.isEmpty())
            continue;
        // OnFile is evaluated only after a yes, so it also notices a row that someone deleted
        // while the question stood open.
        if (core::ShowAlert(core::AlertQuestion,
                            QStringLiteral("Czy na pewno chcesz usunąć wpis ?\nUsunięcie "
                                           "spowoduje utratę danych o pracownikach,\nktórzy "
                                           "ulegli wypadkowi")) != core::AlertYes ||
            !marked.OnFile(row))
            continue;
        if (machines::DeleteMachineAccident(key))
            tab.rd->Refresh(false);
    }
    // Also needed when nothing was deleted: rows found to be gone then disappear from the tab.
    tab.rd->Refresh(false);
}

// Lets the user pick a part, links it to the current machine and makes the new link the current
// row of the tab.
void TMaszynyFrame::sbDodajCzeClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    core::TStringMap chosen;
    // Zero or less means that no part was chosen, so there is nothing to link.
    if (PickPart(&chosen, this) <= 0)
        return;
    // A link not read or not written (told) is no link that exists.
    const core::DatabaseFailureMark failures;
    const int link =
        machines::LinkPartToMachine(core::PeekMapValue(&chosen, QStringLiteral("ID_CZE")),
                                    qMasMaszyny->FieldText(QStringLiteral("id_mas")));
    // A result of 0 is ambiguous, an existing link or a test that failed. tellIfFailed settles it:
    // if it told a failure, the text about an existing link is held back.
    if (link > 0)
        RefreshAndLocate(Tab(QStringLiteral("tsCzesci")).rd, QString::number(link));
    else if (!failures.tellIfFailed())
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Powiązanie wybranej części z maszyną już istnieje !"));
}

void TMaszynyFrame::sbUsunCzeClick() {
    const DetailTab& tab = Tab(QStringLiteral("tsCzesci"));
    if (!tab.query->Active() || tab.query->IsEmpty())
        return;
    // The key is taken before the question, so the row deleted is the one that was current when
    // the user was asked.
    TakenRows link = TakenRows::Current(tab.rd, {QStringLiteral("id_m2c")});
    if (!link.Ask(QStringLiteral("Czy usunąć wybraną pozycję?")))
        return;
    // If the row is already gone, the delete is skipped and the refresh below removes it from the
    // tab.
    if (link.KeepOnFile())
        machines::UnlinkPartFromMachine(link.value(QStringLiteral("id_m2c")));
    tab.rd->Refresh(false);
}

// One command for both directions of the same link. With fromMachine the current record is the
// machine and the user picks equipment (tab tsOsp); without it the current record is the equipment
// and the user picks a machine (tab tsMas).
void TMaszynyFrame::addEquipmentLink(bool fromMachine) {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    const QString kind = qMasMaszyny->FieldText(QStringLiteral("rodzaj_mas"));
    // In rodzaj_mas "1" marks equipment and "0" a machine. From tsOsp a current "1" is refused, as
    // it would link equipment to equipment; from tsMas a current "0" is refused, as it would link
    // machine to machine. A "2" passes from either side.
    if (fromMachine ? kind == QLatin1String("1") : kind == QLatin1String("0")) {
        core::ShowAlert(core::AlertWarning,
                        fromMachine
                            ? QStringLiteral(" Nie można przypisywać osprzętu do osprzętu !")
                            : QStringLiteral(" Nie można przypisywać maszyny do maszyny !"));
        return;
    }
    // FILTR limits the picker to the other side of the link, "O" for equipment and "M" for
    // machines. The same map brings the choice back.
    core::TStringMap chosen{
        {QStringLiteral("FILTR"), fromMachine ? QStringLiteral("O") : QStringLiteral("M")}};
    if (PickMachineByKind(&chosen, this) != 1)
        return;
    const QString current = qMasMaszyny->FieldText(QStringLiteral("id_mas"));
    const QString other = core::PeekMapValue(&chosen, QStringLiteral("ID_MAS"));
    // A link not read or not written (told) is no link that exists.
    const core::DatabaseFailureMark failures;
    // The arguments change places with the direction, so that the machine stays first and the
    // equipment second, as the columns of mas2mas need.
    const int link = fromMachine ? machines::LinkEquipmentToMachine(current, other)
                                 : machines::LinkEquipmentToMachine(other, current);
    if (link > 0)
        RefreshAndLocate(Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas")).rd,
                         QString::number(link));
    else if (!failures.tellIfFailed())
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Powiązanie osprzętu z maszyną już istnieje !"));
}

// Unmounts the equipment if the current link is mounted, otherwise mounts it on that link's
// machine. Whichever tab it is called from, both ids come from the link row and not from
// qMasMaszyny.
void TMaszynyFrame::toggleEquipmentMount(bool fromMachine) {
    const DetailTab& tab = Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas"));
    if (!hasRows(tab.sheet->objectName()) || !HasFrameRight(QStringLiteral("M")))
        return;
    // Remembers the link before any question is shown, so that its existence can be checked again
    // after the answer.
    const TakenRows row = TakenRows::Current(tab.rd, {QStringLiteral("id_m2m")});
    const QString link = row.value(QStringLiteral("id_m2m"));
    const QString machine = core::SqlId(tab.query->FieldText(QStringLiteral("id_mas_m2m")));
    const QString equipment = core::SqlId(tab.query->FieldText(QStringLiteral("id_osp_m2m")));
    // The state as the tab last read it picks the direction. Unmounting needs just the link id;
    // mounting needs machine and equipment, because it touches the other links of the equipment
    // too.
    if (machines::readsTrue(tab.query->FieldText(QStringLiteral("wyp_m2m")))) {
        machines::UnmountEquipment(link);
    } else {
        // From the machine's side a mount elsewhere is moved only after the question; a mount
        // not read (told) is no mount elsewhere: nothing is moved.
        core::TStringMap other;
        const core::DatabaseFailureMark failures;
        // The search is made only from the machine's side and with two usable ids; from the
        // equipment's side the mount moves without a question.
        const bool elsewhere = fromMachine && !machine.isEmpty() && !equipment.isEmpty() &&
                               machines::EquipmentMountedElsewhere(machine, equipment, &other);
        if (failures.tellIfFailed())
            return;
        if (elsewhere) {
            // The link is checked after a yes, so one deleted during the question is not mounted.
            // A no, or a link that is gone, leaves the current mount untouched.
            if (core::ShowAlert(
                    core::AlertQuestion,
                    QStringLiteral(" Wybrany osprzęt znajduje się obecienie przy maszynie ") +
                        core::PeekMapValue(&other, QStringLiteral("NAZWA_MAS")) +
                        QStringLiteral("(") +
                        core::PeekMapValue(&other, QStringLiteral("KOD_MAS")) +
                        QStringLiteral(") Czy kontynuować ?")) != core::AlertYes ||
                !row.OnFile(0))
                return;
        }
        // No unmount is needed first: MountEquipment clears the flag on the equipment's other
        // links itself.
        machines::MountEquipment(machine, equipment);
    }
    tab.rd->Refresh(true);
}

// The direction matters only for choosing the tab; the link is deleted by its own key id_m2m,
// which is the same seen from either side.
void TMaszynyFrame::removeEquipmentLink(bool fromMachine) {
    const DetailTab& tab = Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas"));
    if (!tab.query->Active() || tab.query->IsEmpty())
        return;
    TakenRows link = TakenRows::Current(tab.rd, {QStringLiteral("id_m2m")});
    if (!link.Ask(QStringLiteral("Czy usunąć wybraną pozycję?")))
        return;
    if (link.KeepOnFile())
        machines::UnlinkEquipment(link.value(QStringLiteral("id_m2m")));
    tab.rd->Refresh(false);
}

// The buttons of tsOsp pass true and those of tsMas pass false to the same three methods, so a
// change there affects both tabs.
void TMaszynyFrame::sbDodOspClick() {
    addEquipmentLink(true);
}

void TMaszynyFrame::sbOspDoMasClick() {
    toggleEquipmentMount(true);
}

void TMaszynyFrame::sbUsunOspClick() {
    removeEquipmentLink(true);
}

void TMaszynyFrame::sbDodMasClick() {
    addEquipmentLink(false);
}

void TMaszynyFrame::sbMasDoOspClick() {
    toggleEquipmentMount(false);
}

void TMaszynyFrame::sbUsunMasClick() {
    removeEquipmentLink(false);
}

void TMaszynyFrame::sbCzesciExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(Tab(QStringLiteral("tsCzesci")).grid,
                                                QStringLiteral("Czesci"));
}

// linkId "0" links a training chosen by the user to the machine; another value opens the training
// behind that link. The two paths share only the tab that is refreshed.
void TMaszynyFrame::EditMachineTraining(const QString& linkId, const QString& machineId,
                                        const QString&) {
    const DetailTab& tab = Tab(QStringLiteral("tsSzkolenia"));
    if (linkId != QLatin1String("0")) {
        // The training itself is edited, shared by everyone who has it.
        QString training;
        const core::DatabaseFailureMark failures;
        // ReadLinkedTraining gives false for a missing link as well as for a failed read, so the
        // mark is asked before the training is called missing.
        if (!machines::ReadLinkedTraining(linkId, training)) {
            // Not read (told) is not missing.
            if (failures.tellIfFailed())
                return;
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie mogę odnaleźć danego szkolenia w bazie danych!"));
            return;
        }
        core::CallModuleService(core::ModuleServices().employees.TrainingEditor, 0, training,
                                kFrameAccessLevel, static_cast<QWidget*>(this));
        tab.rd->Refresh(true);
        return;
    }
    // "-1" stands for no training chosen. It is an integer, so SqlId does not turn it into an
    // empty text, and the test below has to name it.
    const QString training =
        core::SqlId(core::CallModuleService(core::ModuleServices().employees.ChooseTraining,
                                            QStringLiteral("-1"), static_cast<QWidget*>(this)));
    const QString machine = core::SqlId(machineId);
    if (training.isEmpty() || training == QLatin1String("-1") || machine.isEmpty())
        return;
    // A duplicate test not read (told) is no link that exists: nothing is written.
    const core::DatabaseFailureMark failures;
    // MachineHasTraining answers true when its read fails, so the mark must be asked before linked
    // is used; otherwise a database failure would be told as a duplicate.
    const bool linked = machines::MachineHasTraining(machine, training);
    if (failures.tellIfFailed())
        return;
    if (linked) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Dane szkolenie jest już przypisane maszynie!\nNie można "
                                       "przypisać ponownie tego samego szkolenia!"));
        return;
    }
    if (machines::LinkTrainingToMachine(machine, training))
        tab.rd->Refresh(true);
    else
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać danych o szkoleniu!"));
}

void TMaszynyFrame::sbDodajSzkolenieClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    EditMachineTraining(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbEdytujSzkolenieClick() {
    if (!hasRows(QStringLiteral("tsSzkolenia")) || !HasFrameRight(QStringLiteral("M")))
        return;
    EditMachineTraining(
        Tab(QStringLiteral("tsSzkolenia")).query->FieldText(QStringLiteral("id_m2s")),
        qMasMaszyny->FieldText(QStringLiteral("id_mas")),
        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

// The question is built once, before the loop over the marked rows, and is the same for each of
// them. Deleting removes the link between machine and training, not the training itself.
void TMaszynyFrame::sbUsunSzkolenieClick() {
    if (!hasRows(QStringLiteral("tsSzkolenia")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsSzkolenia"));
    // Every question names the current row's training.
    const QString question = QStringLiteral("Czy na pewno chcesz usunąć wpis dla:\n") +
                             tab.query->FieldText(QStringLiteral("nazwa_szk")) +
                             QStringLiteral(" ?");
    DeleteMarkedDetailRows(QStringLiteral("tsSzkolenia"), QStringLiteral("id_m2s"), question,
                           machines::TrainingLinkDeleteStatement);
}

// The dialog lives on the stack for the length of the call, and the tab is read again only when it
// reports 1.
void TMaszynyFrame::EditMachineEmployee(const QString& assignmentId, const QString& machineId,
                                        const QString& machineName, const QString& employeeId,
                                        const QString& surname, const QString& firstName) {
    TPra2MasForm dialog(this);
    if (dialog.Execute(assignmentId, machineId, machineName, employeeId, surname, firstName,
                       kFrameAccessLevel) == 1)
        Tab(QStringLiteral("tsPracownicy")).rd->Refresh(true);
}

// Shared by the trainings, employees and permissions tabs, which differ in sheet, key column,
// question and statement. The marked keys are taken first, then each row is confirmed and deleted
// on its own, so a no to one row leaves the others open to deletion.
void TMaszynyFrame::DeleteMarkedDetailRows(
    const QString& sheetName, const QString& keyField, const QString& question,
    const std::function<QString(const QString& key)>& statement) {
    const DetailTab& tab = Tab(sheetName);
    const TakenRows marked = TakenRows::Marked(tab.rd, {keyField}, tab.grid);
    for (int row = 0; row < marked.count(); ++row) {
        // The statement builders join the key as it comes, so it is converted here, and a row
        // without a usable key never reaches them.
        const QString key = core::SqlId(marked.value(keyField, row));
        if (!key.isEmpty())
            ConfirmAndDeleteDetailRow(question, marked, row, statement(key), tab.rd, false);
    }
}

// Both the assignment id and the employee id are "0": the dialog starts a new assignment with no
// employee filled in.
void TMaszynyFrame::sbDodajPracownikaClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    EditMachineEmployee(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), QStringLiteral("0"),
                        QString(), QString());
}

void TMaszynyFrame::sbEdytujPracownikaClick() {
    if (!hasRows(QStringLiteral("tsPracownicy")) || !HasFrameRight(QStringLiteral("M")))
        return;
    // The machine comes from the machine list, the assignment and the employee from the current
    // row of this tab.
    const TxDataSet* q = Tab(QStringLiteral("tsPracownicy")).query;
    EditMachineEmployee(
        q->FieldText(QStringLiteral("id_p2m")), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), q->FieldText(QStringLiteral("id_pra")),
        q->FieldText(QStringLiteral("nazwisko_pra")), q->FieldText(QStringLiteral("imie_pra")));
}

void TMaszynyFrame::sbUsunPracownikaClick() {
    if (!hasRows(QStringLiteral("tsPracownicy")) || !HasFrameRight(QStringLiteral("M")))
        return;
    DeleteMarkedDetailRows(QStringLiteral("tsPracownicy"), QStringLiteral("id_p2m"),
                           QStringLiteral("Czy na pewno chcesz usunąć wpisy?"),
                           machines::EmployeeLinkDeleteStatement);
}

// Returns true however the dialog was closed, so it does not tell whether a document was added;
// the click handler refreshes the tab in either case.
bool TMaszynyFrame::AddMachineDocument(const QString& machineId) {
    TfrDodajDokMas dialog(this);
    dialog.MachineId = machineId;
    dialog.EditMode = false;
    platform::ui::ShowModal(&dialog);
    return true;
}

// False means only that the document could not be read. A cancelled dialog gives true as well, and
// the tab is then refreshed without need but without harm.
bool TMaszynyFrame::EditMachineDocument(const QString& documentId) {
    TfrDodajDokMas dialog(this);
    dialog.EditMode = true;
    // Not shown on a document that was not read (told once): its save would blank it.
    if (!core::ReadWhole([&] { dialog.LoadDocument(documentId); }))
        return false;
    platform::ui::ShowModal(&dialog);
    return true;
}

bool TMaszynyFrame::DeleteMachineDocument(const QString& documentId) {
    return machines::DeleteDocumentRow(documentId);
}

void TMaszynyFrame::sbDodajDokClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    AddMachineDocument(qMasMaszyny->FieldText(QStringLiteral("id_mas")));
    Tab(QStringLiteral("tsDokumenty")).rd->Refresh(false);
}

void TMaszynyFrame::sbEdDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsDokumenty"));
    if (EditMachineDocument(tab.query->FieldText(QStringLiteral("id_dok"))))
        tab.rd->Refresh(false);
}

// The second argument is the text for a path that leads to no file, so the handler does not test
// the path itself.
void TMaszynyFrame::sbUruchomDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")))
        return;
    core::OpenDocumentFile(
        Tab(QStringLiteral("tsDokumenty")).query->FieldText(QStringLiteral("sciezka_dok")),
        QStringLiteral("Scieżka nie wskazuje na żaden plik!"));
}

void TMaszynyFrame::sbUsunDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsDokumenty"));
    // A delete the database refused is told by its cause, and stops the others.
    if (DeleteMarkedRows(
            tab.rd, QStringLiteral("id_dok"), QStringLiteral("Czy usunąć wybrane dokumenty?"),
            [this](const QString& id) {
                // A new mark for each document, so that tell refers to this delete and not to an
                // earlier one.
                const core::DatabaseFailureMark failures;
                if (!DeleteMachineDocument(id))
                    failures.tell();
            },
            tab.grid))
        tab.rd->Refresh(false);
}

// Reduces the dialog's result to saved or not: 1 is true, and other values leave the tab
// unrefreshed.
bool TMaszynyFrame::AddMeasurement(const QString& machineId) {
    TfrPomiar dialog(this);
    return dialog.ExecuteNew(machineId) == 1;
}

bool TMaszynyFrame::EditMeasurement(const QString& measurementId) {
    TfrPomiar dialog(this);
    return dialog.ExecuteEdit(measurementId) == 1;
}

void TMaszynyFrame::sbDodajPomiarClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    if (AddMeasurement(qMasMaszyny->FieldText(QStringLiteral("id_mas"))))
        Tab(QStringLiteral("tsPomiary")).rd->Refresh(false);
}

void TMaszynyFrame::sbEdytujPomiarClick() {
    if (!hasRows(QStringLiteral("tsPomiary")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPomiary"));
    if (EditMeasurement(tab.query->FieldText(QStringLiteral("id_pom"))))
        tab.rd->Refresh(true);
}

// Each marked measurement is deleted through the callback, which reports its own failure; the
// refresh depends on DeleteMarkedRows alone.
void TMaszynyFrame::sbUsunPomiarClick() {
    if (!hasRows(QStringLiteral("tsPomiary")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPomiary"));
    // A fault of the database is told once and meets the next measurements alike.
    if (DeleteMarkedRows(
            tab.rd, QStringLiteral("id_pom"),
            QStringLiteral(" Czy na pewno chcesz usunąć wybrany pomiar?"),
            [](const QString& id) {
                const core::DatabaseFailureMark failures;
                // tellOr gives the database's cause if there is one, and otherwise the text passed
                // here, as a warning.
                if (!machines::DeleteMeasurement(id))
                    failures.tellOr(QStringLiteral(" Nie można usunąć pomiaru!"),
                                    core::AlertWarning);
            },
            tab.grid))
        tab.rd->Refresh(false);
}

// Record id "0" asks for a new insurance, and params carries the machine it belongs to under a key
// that names the column ID_MAS_UBZ.
int TMaszynyFrame::AddInsurance(int machineId) {
    core::TStringMap params;
    params[QStringLiteral("_@VAL#ID_MAS_UBZ")] = QString::number(machineId);
    return Interface::EdcSimple<TfrUbzEdc>(QStringLiteral("0"), &params, this);
}

// The map stays empty because the record on file already holds its machine.
int TMaszynyFrame::EditInsurance(int insuranceId) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrUbzEdc>(QString::number(insuranceId), &params, this);
}

int TMaszynyFrame::DeleteInsurance(int insuranceId) {
    return core::DeleteRecord(QStringLiteral("UBEZPIECZENIA"), QStringLiteral("ID_UBZ"),
                              QString::number(insuranceId), true);
}

void TMaszynyFrame::sbDodUbzClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    const int id = AddInsurance(qMasMaszyny->FieldText(QStringLiteral("id_mas")).toInt());
    // A positive result is the id of the new insurance, which becomes the current row; otherwise
    // the tab is left as it is.
    if (id > 0)
        RefreshAndLocate(Tab(QStringLiteral("tsUbz")).rd, QString::number(id));
}

void TMaszynyFrame::sbEdUbzClick() {
    if (!hasRows(QStringLiteral("tsUbz")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUbz"));
    if (EditInsurance(tab.query->FieldText(QStringLiteral("id_ubz")).toInt()) > 0)
        tab.rd->Refresh(true);
}

// Works on the current row alone, unlike the deletes of documents and measurements, which take the
// marked rows.
void TMaszynyFrame::btUsUbzClick() {
    if (!hasRows(QStringLiteral("tsUbz")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUbz"));
    if (DeleteInsurance(tab.query->FieldText(QStringLiteral("id_ubz")).toInt()) == 1)
        tab.rd->Refresh(false);
}

// Permission id "0" asks for a new one; the machine's id and name go along, so that the editor
// knows whom the permission concerns.
void TMaszynyFrame::sbDodajUprawnienieClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("M")))
        return;
    if (core::CallModuleService(
            core::ModuleServices().employees.MachinePermissionEditor, 0, QStringLiteral("0"),
            kFrameAccessLevel, qMasMaszyny->FieldText(QStringLiteral("id_mas")),
            qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), static_cast<QWidget*>(this)) == 1)
        Tab(QStringLiteral("tsUprawnienia")).rd->Refresh(true);
}

void TMaszynyFrame::sbEdytujUprawnienieClick() {
    if (!hasRows(QStringLiteral("tsUprawnienia")) || !HasFrameRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUprawnienia"));
    if (core::CallModuleService(core::ModuleServices().employees.MachinePermissionEditor, 0,
                                tab.query->FieldText(QStringLiteral("id_upr")), kFrameAccessLevel,
                                qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                                qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")),
                                static_cast<QWidget*>(this)) == 1)
        tab.rd->Refresh(true);
}

// Each marked permission is asked about and deleted separately by DeleteMarkedDetailRows, with the
// same question for each.
void TMaszynyFrame::sbUsunUprawnienieClick() {
    if (!hasRows(QStringLiteral("tsUprawnienia")) || !HasFrameRight(QStringLiteral("M")))
        return;
    DeleteMarkedDetailRows(QStringLiteral("tsUprawnienia"), QStringLiteral("id_upr"),
                           QStringLiteral("Czy na pewno chcesz usunąć wpisy?"),
                           machines::PermissionDeleteStatement);
}

// Gives the service's result unchanged; the add command relies on a positive number being the
// inspection's id. The machine is handed over in the map under ID_MAS. The map is local, so its
// address is valid only during the call.
int EditMachineInspection(const QString&, const QString& inspectionId, const QString& machineId,
                          const QString&) {
    core::TStringMap params{{QStringLiteral("ID_MAS"), machineId}};
    return core::CallModuleService(core::ModuleServices().inspections.EditInspection, 0,
                                   inspectionId, &params, static_cast<QWidget*>(nullptr));
}

// Three outcomes: -1 when the machine's row is missing or not read, 0 when the editor was closed
// without saving, otherwise the id of the new location.
int AddMachineLocation(int machineId) {
    core::TStringMap machine;
    // The row is read before the editor is created because the editor is given the machine's code,
    // KOD_MAS.
    if (machines::ReadMachineRow(QString::number(machineId), &machine) < 1)
        return -1;
    TfrLokalizacja editor;
    // Stays "0" unless the editor reports 1, so that leaving it without saving ends as 0 after
    // toInt.
    QString result = QStringLiteral("0");
    if (editor.Execute(QStringLiteral("0"), kFrameAccessLevel, QString::number(machineId),
                       core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"))) == 1)
        result = editor.LocationId();
    return result.toInt();
}

// Two reads come before the editor: the location gives its machine, and the machine gives the code
// to show. If either row is missing or not read, the result is -1 and no editor opens.
int EditMachineLocation(int locationId) {
    core::TStringMap location;
    if (machines::ReadLocationRow(QString::number(locationId), &location) < 1)
        return -1;
    const QString machineId =
        core::SqlId(core::PeekMapValue(&location, QStringLiteral("ID_MAS_LOK")));
    core::TStringMap machine;
    // A location without a usable machine id stops here, before an empty id could cut the machine
    // select short after "id_mas =".
    if (machineId.isEmpty() || machines::ReadMachineRow(machineId, &machine) < 1)
        return -1;
    TfrLokalizacja editor;
    QString result = QStringLiteral("0");
    if (editor.Execute(QString::number(locationId), kFrameAccessLevel, machineId,
                       core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"))) == 1)
        result = editor.LocationId();
    // The location's id after a save, 0 otherwise; sbEdytujLokalizacjeClick reloads the views only
    // above 0.
    return result.toInt();
}
