#pragma once

#include "core/SingletonComponent.h"

namespace sp {

// Marks the node under which the scene keeps its visitor characters; it has no behaviour.
class CustomerViewMgr : public SingletonComponent<CustomerViewMgr> {};

}  // namespace sp
