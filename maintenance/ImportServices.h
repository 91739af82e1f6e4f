#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the Excel import borrows from the warehouse, whose data library is built after this
// one: the warehouse fills the slot when it registers its data services. Unset, the import
// of warehouse parts is refused.
namespace maintenance {

struct ImportServiceSlots {
    // The warehouse's document numbering: number and sequence of the next document of the
    // prefix ("PZ", ...), editedId not counted, at the date; 1, or 0 and both empty for an
    // unknown prefix.
    std::function<int(QString& number, QString& sequence, const QString& prefix,
                      const QString& editedId, const QDateTime& date)>
        GetNextDocumentNumber;
};
ImportServiceSlots& ImportServices();

}  // namespace maintenance
