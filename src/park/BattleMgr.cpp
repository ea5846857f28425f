/*
 * Passes the start of a battle on to the player manager.
 */
#include "park/BattleMgr.h"

#include "park/PlayerMgr.h"

namespace sp {

void BattleMgr::StartBattle() { PlayerMgr::Instance().StartBattle(); }

}  // namespace sp
