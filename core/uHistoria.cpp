/*
 * Builds a Historia row as a map of ready SQL literals and lets InsertMapGetId insert it and read
 * back the new ID.
 */
#include "core/uHistoria.h"

#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"

namespace core {
namespace {

// The text as an integer literal, NULL when it is not one.
QString integerLiteral(const QString& text) {
    // The number is written anew: " 007 " gives 7, while "12a" and an empty text give NULL.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QStringLiteral("NULL");
}

}  // namespace

int AddHistory(int action, int module, const QString& code, const QString& recordId,
               const QString& userId) {
    TStringMap row;
    // InsertMap joins the values into the statement as they stand, so each must already be a
    // literal.
    row[QStringLiteral("MODUL")] = QString::number(module);
    row[QStringLiteral("AKCJA")] = QString::number(action);
    row[QStringLiteral("KOD")] = TextLiteral(code);
    row[QStringLiteral("FK_UZT")] = integerLiteral(userId);
    row[QStringLiteral("REC_ID")] = integerLiteral(recordId);
    const int id = InsertMapGetId(row, QStringLiteral("Historia"), QStringLiteral("ID"));
    // A key of 0 counts as a failure too.
    return id > 0 ? id : -1;
}

int AddHistory(int action, int module, const QString& code, const QString& recordId) {
    return AddHistory(action, module, code, recordId, UserSession().UserId);
}

}  // namespace core
