#pragma once

namespace sp {

// Which of a world's three levelled park data items a BaseData is.
enum class DataType { Lifts = 0, Price = 1, Seats = 2 };

}  // namespace sp
