#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"

#include <vector>

namespace sp {

class Node;
class Payload;

// Shows the park of the world on screen and hides the others; hidden parks keep running.
class ParkMgr : public SingletonComponent<ParkMgr> {
public:
    void Init();
    void InitData();
    void InitMsg();
    void ClearMsg();
    void Refresh();
    void OnMapChange(const Payload& payload);

    // Child w of this node is the park of world w.
    std::vector<Node*> parksList;

private:
    static const MessageTable<ParkMgr> messages;
};

}  // namespace sp
