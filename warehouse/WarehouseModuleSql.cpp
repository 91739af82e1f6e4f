/*
 * Builds the SQL conditions and statements of the warehouse lists, and reads or deletes the few
 * rows they need. The condition builders only return text, which a caller joins into its own where
 * clause; the reading functions run their statement at once through core. Ids are put into the
 * text as they come, so callers must pass SQL ids; DeleteOrderDocument alone converts its id
 * itself. It is also the one function here that writes, and it does so under the warehouse's write
 * lock.
 */
#include "warehouse/WarehouseModuleSql.h"

#include <QStringList>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "core/NoRowCondition.h"
#include "core/uLogApp.h"
#include "warehouse/WarehouseSql.h"

namespace warehouse {

QStringList UserWarehousesConditions(const QString& site, const QString& column) {
    return WarehousesConditionsOf(core::ReadUserRestriction(core::RestrictedTo::Warehouses, site),
                                  column);
}

QStringList WarehousesConditionsOf(const core::UserRestriction& user, const QString& column) {
    if (!user.Applies)
        return {};
    // A restricted user without an employee must get no rows. An empty list here would mean no
    // restriction and offer him every warehouse.
    if (user.Employee.isEmpty())
        return {core::NoRowCondition};
    return {EmployeeWarehousesCondition(column, user.Employee)};
}

QString WarehouseChoiceStatement(const QStringList& conditions) {
    // Each condition brings its own "and", and the test of aktywny_mgz closes the clause, so the
    // statement is complete with no conditions too. One condition C gives "where C and aktywny_mgz
    // = true".
    QString where;
    for (const QString& condition : conditions)
        where += condition + QStringLiteral(" and ");
    return QStringLiteral("select id_mgz, nazwa_mgz from magazyny where ") + where +
           QStringLiteral("aktywny_mgz = true order by nazwa_mgz ");
}

bool ReadOnlyWarehouseOfEmployee(const QString& employee, QString& warehouse) {
    QStringList own;
    if (core::SelectToVector(own, QStringLiteral("select p2m.fk_mgz as ID_MGZ from prc_2_mgz p2m "
                                                 "where p2m.fk_prc = ") +
                                      employee) != 0 ||
        own.size() != 1)
        return false;
    // Written only when there is exactly one row; with none, or with two, the caller's value stays
    // as it was.
    warehouse = own.first();
    return true;
}

QString EmployeeWarehousesCondition(const QString& column, const QString& employee) {
    // The blanks at both ends keep the words apart when the condition is joined with others.
    return QStringLiteral(" ") + column +
           QStringLiteral(" in ( select p2m.fk_mgz from prc_2_mgz p2m where p2m.fk_prc = ") +
           employee + QStringLiteral(" ) ");
}

QString PartsOfMachineCondition(const QString& machineId) {
    return QStringLiteral(" id_cze in ( select id_cze_m2c from mas2cze where id_mas_m2c = ") +
           machineId + QStringLiteral("  ) ");
}

core::TStringMap ReadConfiguration() {
    return core::ReadFirstRow(QStringLiteral(" SELECT * FROM KONFIGURACJA "));
}

int ReadPartRow(int partId, core::TStringMap* row) {
    return core::SelectToMap(
        row, QStringLiteral("select * from czesci where id_cze = ") + QString::number(partId));
}

int ReadOrderRow(const QString& key, core::TStringMap* row) {
    return core::SelectToMap(row, QStringLiteral(" select * from zamowienia where id_zam = ") +
                                      key + QStringLiteral(" "));
}

bool DeleteOrderDocument(const QString& orderId) {
    const QString key = core::SqlId(orderId);
    // An id that is none ends the call here, before any question is asked or the lock is taken.
    if (key.isEmpty() || !core::DMMaszyny)
        return false;
    const QString failed = QStringLiteral(" Nie można usunąć zamówienia!");
    const QString table = QStringLiteral("ZAMOWIENIA");
    // An abandoned mark is asked about before the lock; one still open refuses under it.
    if (core::ReleaseAbandonedDocument(table, key) == core::DocumentRelease::Failed)
        return false;
    // Items and order as one unit; the warning waits until the lock's rollback, with the
    // database's cause when the database refused.
    const core::DatabaseFailureMark failures;
    WarehouseWriteLock lock;
    // Stays empty until a step refuses. The chain stops at the first refusal, so the order goes
    // only after its items, and the commit comes only after both deletes.
    QString failure;
    if (!lock.acquired())
        failure = failed;
    else if (!core::CheckDocumentNotOpenElsewhere(table, key))
        return false;
    else if (core::RunSql(QStringLiteral(" delete from pozycje_zam where id_zam_poz = ") + key +
                          QStringLiteral(" ")) < 0)
        failure = QStringLiteral(" Nie można usunąć pozycji zamowienia!");
    else if (core::RunSql(QStringLiteral(" delete from zamowienia where id_zam = ") + key +
                          QStringLiteral(" ")) < 0)
        failure = failed;
    else if (!lock.commit())
        failure = failed;
    // Still empty only when the commit succeeded, as an order open elsewhere has returned already.
    if (failure.isEmpty())
        return true;
    failures.tellOr(failure, core::AlertWarning);
    return false;
}

void ReadDocumentSums(core::TStringMap& values, const QString& net, const QString& netAlias,
                      const QString& gross, const QString& grossAlias, const QString& fromPart) {
    // A sum over no rows is NULL, which iif turns into 0, so an empty list prints zeros. The four
    // texts are filled in by one arg call, so a percent sign inside one of them is not replaced
    // again, and fromPart is added afterwards for the same reason.
    SelectRowSilent(values, QStringLiteral(" select iif(  sum( %1 ) is NULL, 0, sum(  %1 )) AS "
                                           "%2, iif( sum( %3 ) is NULL, 0, sum( %3 )) AS %4 ")
                                    .arg(net, netAlias, gross, grossAlias) +
                                fromPart);
}

QString DocumentsWithIds(const QString& view, const QString& key, const QStringList& ids) {
    // Ids 4 and 7 give "IN ( 4 ,7 )". The caller puts its select in front, as ReadDocumentSums
    // does with its fromPart.
    return QStringLiteral("from ( select * from %1 where %2  IN ( ").arg(view, key) +
           ids.join(QStringLiteral(" ,")) + QStringLiteral(" ) )");
}

}  // namespace warehouse
