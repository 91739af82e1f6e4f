#pragma once

#include <QString>

namespace repairs {

// Opens the work that answers a request, by the request's type (0 a repair, any other an
// inspection) and its machine's kind (2 a production line): the repair, inspection, line
// repair or line inspection made for it, or a new one linked to it when none exists. The
// editors come through core::ModuleServices(); their results are not used (the callers
// refresh their own lists). Nothing is opened for a request without a machine, nor when a
// look-up fails.
void OpenRequestRepairOrInspection(const QString& requestId);

}  // namespace repairs
