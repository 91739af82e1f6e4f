#pragma once

#include <QString>
#include <QStringList>

#include "core/TStringMap.h"

// The statements of the machine register: what other modules call without the machines
// frame (the delete cascade of a machine, the id register, location deletes, the links of
// parts and equipment to machines), and the rows and links that the machines frame's files
// and its dialogs read and write. Ids are passed as text and written into SQL only after
// they were read as integers; an id that is not one fails like a failed statement. Messages
// go through core::ShowAlert, never while a transaction of these functions is open.
namespace machines {

// Deletes machine N with every row that refers to it (22 tables), in one transaction, and
// writes one history row (module 5 for a production line, else 1). 1 when committed; -1
// after a rollback, its error shown after the rollback (with the database's cause when the
// database refused it); -1 also when the machine's row could not be read (told, nothing
// deleted). A machine without a row still succeeds (the missing values of its row are
// reported first).
int DeleteMachine(const QString& machineId);
// Deletes the reservations of the machine's repairs ('N') and inspections ('P'). 0, or -1
// when a statement fails. No transaction of its own.
int DeleteMachineReservations(const QString& machineId);
// Runs selectSql (rows with a column "id") and deletes with deleteHead + " ( ids ) ". 1 when
// the select found nothing or the delete ran, 0 when the select or the delete failed.
int DeleteByIdList(const QString& selectSql, const QString& deleteHead);

// Enters the machine id into MASZYNYID unless it is there, in one statement. 1, or -1 when
// the statement failed (nothing shown: the caller's save rolls back and tells the cause).
int RegisterMachineId(const QString& machineId);

// Asks "Czy na pewno chcesz usunąć wybrane lokalizacje?" and deletes the locations in one
// statement, those another workstation deleted meanwhile told (core::ConfirmRowOnFile). 1 when
// deleted; 0 for an empty list, any answer but "Tak", none left or a failure.
int DeleteMachineLocations(const QStringList& locationIds);

// Links a part to a machine (MAS2CZE): the new ID_M2C; 0 when linked already or the test
// query failed; -1 when the insert failed.
int LinkPartToMachine(const QString& partId, const QString& machineId);
// Deletes one MAS2CZE row: 1, or -1.
int UnlinkPartFromMachine(const QString& linkId);

// Links equipment to a machine (MAS2MAS), unmounted: the new ID_M2M; -1 when linked
// already or the insert failed; -2 when the test query failed.
int LinkEquipmentToMachine(const QString& machineId, const QString& equipmentId);
// Deletes one MAS2MAS row; true when the statement ran.
bool UnlinkEquipment(const QString& linkId);
// Mounts the equipment on the machine, unmounting it from every other machine. 1.
int MountEquipment(const QString& machineId, const QString& equipmentId);
// Unmounts the equipment of one link. 1.
int UnmountEquipment(const QString& linkId);

// The rows and links the machines frame's tabs read and write.
// The lowest contractor's id (a new repair's first service firm); false unless one row was
// read.
bool ReadLowestContractorId(QString& id);
// Deletes the accident and its people together, the failure told ("Nie mogę usunąć
// wpisu!"); true when committed. accidentId is an SQL id.
bool DeleteMachineAccident(const QString& accidentId);
// True when the equipment is mounted on a machine other than machine (both SQL ids), that
// machine's row read into otherMachine.
bool EquipmentMountedElsewhere(const QString& machine, const QString& equipment,
                               core::TStringMap* otherMachine);
// The training of a machine's training link; false unless one row was read.
bool ReadLinkedTraining(const QString& linkId, QString& training);
// True when the machine has the training (both SQL ids), or the test failed.
bool MachineHasTraining(const QString& machine, const QString& training);
// Links the training to the machine (both SQL ids); true when inserted.
bool LinkTrainingToMachine(const QString& machine, const QString& training);
// The deletes of one training link, employee link and permission (key: an SQL id).
QString TrainingLinkDeleteStatement(const QString& key);
QString EmployeeLinkDeleteStatement(const QString& key);
QString PermissionDeleteStatement(const QString& key);
// Deletes a machine's document row; false for an id that is none or a failed statement.
bool DeleteDocumentRow(const QString& documentId);
// Reads the row of machine or location id (an SQL id) into row: as core::SelectToMap.
int ReadMachineRow(const QString& id, core::TStringMap* row);
int ReadLocationRow(const QString& id, core::TStringMap* row);

// The default names of a group's features 1 to 10: "Cecha I" .. "Cecha X"; empty outside.
QString DefaultFeatureName(int feature);
QStringList DefaultFeatureNames();

}  // namespace machines
