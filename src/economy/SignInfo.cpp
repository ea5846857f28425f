/*
 * Derives one calendar day's state from the series position and last collection date held by
 * SignMgr. The constructor refreshes at once, so SignMgr must have loaded both values before it
 * creates the entries.
 */
#include "economy/SignInfo.h"

#include "core/Send.h"
#include "economy/SignMgr.h"
#include "tables/RefSign.h"

namespace sp {

SignInfo::SignInfo(const RefSign* row) : refSign(row) { Refresh(); }

int SignInfo::Day() const { return refSign->Day; }

void SignInfo::Refresh() {
    const int signDay = SignMgr::Instance().SignDay();
    const int day = Day();
    // With signDay 2, days 1 and 2 are Signed, day 3 is CanSign once a calendar day has passed,
    // and day 4 stays SignLock.
    SignState state = SignState::SignLock;
    if (day <= signDay) state = SignState::Signed;
    else if (day == signDay + 1 && SignMgr::GetLastSignTimeInterval() >= 1) state = SignState::CanSign;
    if (state == signState) return;
    signState = state;
    Send::SendMsg(SendType::SignChane, {this});
}

}  // namespace sp
