// The traffic's own verbs of the test console: `traffic off`, `traffic on`, `traffic car NAME at
// REF` and `traffic person NAME at REF` switch the town's traffic and pedestrians off (all of
// them gone, no new ones) or on again, put a traffic car named NAME on the lane nearest REF's
// position, facing that lane's way and driving on with the flow, or a person named NAME on the
// sidewalk nearest REF, walking on. They drive the scene's TrafficManager through its operations.
#pragma once

namespace ll {

class Registry;

void AddTrafficVerbs(Registry& registry);

}  // namespace ll
