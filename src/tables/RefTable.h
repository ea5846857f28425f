#pragma once

#include "tables/RefBase.h"

#include "core/TypeName.h"
#include "platform/log/Log.h"

#include <map>
#include <memory>

namespace sp {

// A row class with its table: the rows by key, loaded once at start-up, and the key lookup.
template <typename Derived, typename Key>
class RefTable : public RefBase {
public:
    using KeyType = Key;

    inline static std::map<Key, std::unique_ptr<Derived>> cacheMap;

    // The row with that key; a missing key logs "error <class> key:<key>" and gives nullptr.
    static const Derived* GetRef(const Key& key) {
        const auto it = cacheMap.find(key);
        if (it == cacheMap.end()) {
            Log::Error("error {0} key:{1}", ShortTypeName<Derived>(), key);
            return nullptr;
        }
        return it->second.get();
    }
};

}  // namespace sp
