#pragma once

#include <functional>
#include <vector>

namespace sp {

// Remembers how to end every singleton that was created, so a test can start a fresh run.
class SingletonRegistry {
public:
    static void Add(std::function<void()> reset);
    // Ends every singleton, newest first. Test use only: a normal run never ends its managers.
    static void ResetAll();

private:
    static std::vector<std::function<void()>>& Resets();
};

}  // namespace sp
