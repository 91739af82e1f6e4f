/*
 * Gives a test one table of editors to loop over, so that it can open each of them by the same
 * call without knowing its class. Each row joins a label, an opener and the presets; the opener
 * hides the editor's class behind a std::function that ends in Interface::EdcSimple. A caller
 * takes the table from Editors(), copies a row's presets into a map of its own, and calls the
 * opener with that map's address and an owner widget. Nothing is opened while the table is built,
 * only when an opener is called.
 */
#pragma once

// Every record editor of the program, as its callers open it on a new record (or on a stored
// one).
#include <functional>
#include <vector>

#include "admin/TfrUztEdc.h"
#include "analyses/ufrCksEdc.h"
#include "calendar/ufrEmlEdc.h"
#include "calendar/ufrTpzEdc.h"
#include "calendar/ufrWdmEdc.h"
#include "calendar/ufrZadEdc.h"
#include "contractors/ufrKntEdc.h"
#include "contractors/ufrLsnEdc.h"
#include "contractors/ufrMedEdc.h"
#include "contractors/ufrRezEdc.h"
#include "contractors/ufrWdkEdc.h"
#include "contractors/ufrWypEdc.h"
#include "contractors/ufrZwrEdc.h"
#include "employees/ufrBdnEdc.h"
#include "employees/ufrWpsEdc.h"
#include "framework/SlownikiEdc.h"
#include "framework/uInterface.h"
#include "inspections/ufrLKOEdc.h"
#include "inspections/ufrPrzeglad.h"
#include "machines/ufrUbzEdc.h"
#include "maintenance/ufrDwlEdc.h"
#include "maintenance/ufrKnfEdc.h"
#include "production/ufrLprEdc.h"
#include "production/ufrNgrEdc.h"
#include "production/ufrPgrEdc.h"
#include "production/ufrPrdEdc.h"
#include "production/ufrProdEdc.h"
#include "production/ufrPrzezEdc.h"
#include "production/ufrZlcEdc.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrIwpEdc.h"
#include "warehouse/ufrLklEdc.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"
#include "warehouse/ufrMgzEdc.h"
#include "warehouse/ufrRezCzeEdc.h"
#include "warehouse/ufrZamEdc.h"
#include "warehouse/ufrZstEdc.h"

namespace editorregistry {

// Opens the editor on a new record, or with record on a stored one.
struct Opener {
    // The full form, for a caller that picks the record: the key goes in as text, so "17" asks for
    // stored record 17 and "0" for a new one. It must hold a function before it is called, as an
    // empty std::function throws.
    std::function<int(const QString& id, core::TStringMap*, QWidget*)> record;
    // Fixes the key at "0" and hands back the editor's result unchanged. The map is passed on by
    // pointer, not copied, so it has to live until the call returns. Being const, it can be called
    // on the rows of a const table.
    int operator()(core::TStringMap* params, QWidget* owner) const {
        return record(QStringLiteral("0"), params, owner);
    }
};

// Makes one captureless function for each editor class, all of the same outward type, which is
// what lets unrelated classes share one vector. A class that EdcSimple cannot take stops the build
// at its own row instead of failing in a test.
template <class T>
Opener opener() {
    return {[](const QString& id, core::TStringMap* params, QWidget* owner) {
        return Interface::EdcSimple<T>(id, params, owner);
    }};
}

// An aggregate: the braces in Editors() fill these fields by position, so changing their order
// means changing each row.
struct Editor {
    // The class name without its namespace, used to tell which editor a failure belongs to. It
    // points to a string literal, so it stays valid after the table is gone.
    const char* name;
    Opener open;
    // Opening takes a non-const pointer, so a caller holding a const row copies this map first,
    // and the row's presets stay as they were for the next opening. The rows below all leave it
    // empty.
    core::TStringMap params;  // the presets its callers give
};

// Builds a new table at each call, so callers share no state through it, and is inline so that
// several sources may include the header. A new editor needs its header above and a row here. The
// label is typed by hand beside the class and the compiler does not compare the two, so a copied
// row needs both changed.
inline std::vector<Editor> Editors() {
    return {

        {"TfrUztEdc", opener<TfrUztEdc>(), {}},
        {"TfrCksEdc", opener<TfrCksEdc>(), {}},
        {"TfrEmlEdc", opener<calendar::TfrEmlEdc>(), {}},
        {"TfrTpzEdc", opener<calendar::TfrTpzEdc>(), {}},
        {"TfrWdmEdc", opener<calendar::TfrWdmEdc>(), {}},
        {"TfrZadEdc", opener<calendar::TfrZadEdc>(), {}},
        {"TfrKntEdc", opener<contractors::TfrKntEdc>(), {}},
        {"TfrLsnEdc", opener<contractors::TfrLsnEdc>(), {}},
        {"TfrMedEdc", opener<contractors::TfrMedEdc>(), {}},
        {"TfrRezEdc", opener<contractors::TfrRezEdc>(), {}},
        {"TfrWdkEdc", opener<contractors::TfrWdkEdc>(), {}},
        {"TfrWypEdc", opener<contractors::TfrWypEdc>(), {}},
        {"TfrZwrEdc", opener<contractors::TfrZwrEdc>(), {}},
        {"TfrBdnEdc", opener<employees::TfrBdnEdc>(), {}},
        {"TfrWpsEdc", opener<employees::TfrWpsEdc>(), {}},
        {"TfrMieEdc", opener<TfrMieEdc>(), {}},
        {"TfrSmsEdc", opener<TfrSmsEdc>(), {}},
        {"TfrCztEdc", opener<TfrCztEdc>(), {}},
        {"TfrRmEdc", opener<TfrRmEdc>(), {}},
        {"TfrRztEdc", opener<TfrRztEdc>(), {}},
        {"TfrUrdEdc", opener<TfrUrdEdc>(), {}},
        {"TfrTprEdc", opener<TfrTprEdc>(), {}},
        {"TfrJmEdc", opener<TfrJmEdc>(), {}},
        {"TfrLKOEdc", opener<inspections::TfrLKOEdc>(), {}},
        {"TfrPrzeglad", opener<inspections::TfrPrzeglad>(), {}},
        {"TfrUbzEdc", opener<TfrUbzEdc>(), {}},
        {"TfrDwlEdc", opener<maintenance::TfrDwlEdc>(), {}},
        {"TfrLprEdc", opener<production::TfrLprEdc>(), {}},
        {"TfrNgrEdc", opener<production::TfrNgrEdc>(), {}},
        {"TfrPgrEdc", opener<production::TfrPgrEdc>(), {}},
        {"TfrPrdEdc", opener<production::TfrPrdEdc>(), {}},
        {"TfrProdEdc", opener<production::TfrProdEdc>(), {}},
        {"TfrPrzezEdc", opener<production::TfrPrzezEdc>(), {}},
        {"TfrZlcEdc", opener<production::TfrZlcEdc>(), {}},
        {"TfrCzeEdc", opener<warehouse::TfrCzeEdc>(), {}},
        {"TfrInwEdc", opener<warehouse::TfrInwEdc>(), {}},
        {"TfrIwpEdc", opener<warehouse::TfrIwpEdc>(), {}},
        {"TfrLklEdc", opener<warehouse::TfrLklEdc>(), {}},
        {"TfrMagPZ", opener<warehouse::TfrMagPZ>(), {}},
        {"TfrMagPzPoz", opener<warehouse::TfrMagPzPoz>(), {}},
        {"TfrMagWz", opener<warehouse::TfrMagWz>(), {}},
        {"TfrMagWzPoz", opener<warehouse::TfrMagWzPoz>(), {}},
        {"TfrMgzEdc", opener<warehouse::TfrMgzEdc>(), {}},
        {"TfrRezCzeEdc", opener<warehouse::TfrRezCzeEdc>(), {}},
        {"TfrZamEdc", opener<warehouse::TfrZamEdc>(), {}},
        {"TfrZstEdc", opener<warehouse::TfrZstEdc>(), {}},
    };
}

}  // namespace editorregistry
