// The store's open file (internal to platform/store): the connection the files of KeyValueStore
// share, its write statement prepared.
#pragma once

#include "platform/store/key_value_store.h"
#include "platform/store/store_attempt.h"

namespace ll {

struct KeyValueStore::Db : store_attempt::Connection {};

}  // namespace ll
