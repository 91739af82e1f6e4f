/*
 * Reuses the issue printout unchanged except for its title and object name.
 */
#include "contractors/ufrZwrPrn.h"

namespace contractors {

TfrZwrPrn::TfrZwrPrn(QWidget* owner) : TfrWypPrn(owner, QStringLiteral("Zwrot")) {
    setObjectName(QStringLiteral("TfrZwrPrn"));
}

}  // namespace contractors
