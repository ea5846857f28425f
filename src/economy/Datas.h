#pragma once

#include "economy/BaseData.h"

namespace sp {

// The three park data items of one world. DataMgr owns the items; this only refers to them.
struct Datas {
    BaseData* liftData = nullptr;
    BaseData* ticketData = nullptr;
    BaseData* customersData = nullptr;
};

}  // namespace sp
