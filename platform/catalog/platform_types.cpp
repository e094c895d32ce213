// One list of the packages' component types; each package adds its own line here.
#include "platform/catalog/platform_types.h"

#include "platform/core/registry.h"

namespace ll {

void RegisterPlatformTypes(Registry& registry) { (void)registry; }

}  // namespace ll
