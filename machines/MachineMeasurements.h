#pragma once

#include <QDate>
#include <QString>

namespace core {
class ColumnChanges;
}

// The electrical measurements of a machine (POMIARY) and the notification that announces
// the next one.
namespace machines {

// One measurement as the dialog gives it; a null date is stored as NULL.
struct Measurement {
    QDate Date;
    QDate Next;
    QString Protocol;
    QString Remarks;
};

// The text of the automatic notification of a machine's next measurement.
QString MeasurementNotificationText(const QString& code, const QString& name);

// Stores a new measurement of the machine. With a valid reminder date it also adds the
// notification "POMIARY" (event on eventDate, start on the reminder, marked yesterday) and
// its machine link. Everything goes in one transaction: on any failure nothing stays and
// the error is shown after the rollback. The new id_pom, or -1.
int AddMeasurement(const QString& machineId, const Measurement& measurement, const QDate& reminder,
                   const QDate& eventDate);
// Updates the measurement; never touches a notification. true when stored (else the error
// is shown). With changes (the columns the card's fields changed), a column not among them
// keeps what is stored; without, every column is written.
bool UpdateMeasurement(const QString& measurementId, const Measurement& measurement,
                       const core::ColumnChanges* changes = nullptr);
// Deletes the measurement row only; true when the statement ran.
bool DeleteMeasurement(const QString& measurementId);

}  // namespace machines
