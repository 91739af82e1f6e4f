#pragma once

#include <QObject>
#include <QString>

namespace core {

// Tells the open screens that a subsystem changed records another one lists, so that its
// lists follow at once: the subsystem that wrote emits after its commit, the screens that
// show the records connect. The sender never knows the receivers (layers hold).
class DataEventHub : public QObject {
    Q_OBJECT
signals:
    // An issue document (RW) made from the reservations of a record was committed; kind
    // "N" a repair, "P" an inspection.
    void partsIssued(const QString& recordId, const QString& kind);
    // The names of the extra fields ("Definicje pól dodatkowych") were confirmed.
    void extraFieldsRenamed();
    // A document whose cancel could not be written at once was withdrawn while the program
    // runs (or its withdrawal refused and its totals computed again): the lists that show
    // documents and stock read again (core::TryPendingWithdrawals).
    void documentsWithdrawn();
};

// The program's one instance.
DataEventHub& DataEvents();

}  // namespace core
