#include "maintenance/ImportServices.h"

namespace maintenance {

TImportServices& ImportServices() {
    static TImportServices services;
    return services;
}

}  // namespace maintenance
