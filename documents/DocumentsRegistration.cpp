#include "documents/DocumentsRegistration.h"

namespace documents {

void RegisterDocuments() {
    // No screen of the subsystem exists yet; the documents (500), declarations of conformity
    // and period reports register their module frames here.
}

}  // namespace documents
