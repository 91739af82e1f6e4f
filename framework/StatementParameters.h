#pragma once

#include <QString>
#include <QStringList>

// How StatementParameters answers the names it finds.
enum class ParameterForm {
    // Each occurrence as written, with its colon (":ID_MAS"): the keys a data set binds.
    AsWritten,
    // Without the colon ("ID_MAS"), each name once whatever its case: the fields a detail
    // query reads from its master row.
    EachNameOnce,
};

// The named parameters (":name", a letter or "_" first) of a statement in the Jet dialect,
// in their order, outside its text literals ('...', "...") and date literals (#...#).
QStringList StatementParameters(const QString& sql, ParameterForm form);
