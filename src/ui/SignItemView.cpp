/*
 * Fills one calendar tile from a SignInfo. The constructor finds the tile's nodes once, and
 * Refresh rewrites the amount, icon and mark on each call.
 */
#include "ui/SignItemView.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "economy/SignInfo.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tables/RefSign.h"

#include <string>

namespace sp {

SignItemView::SignItemView(Node* tile) : goView(tile) {
    // A null tile leaves the pointers null, and Refresh then changes nothing.
    if (!tile) return;
    imgGet = tile->Find("ImgSigned");
    txtReward = Util::GetChildControl<Text>(tile, "ImgDiamond/Text");
    goDiamond = tile->Find("ImgDiamond");
    TranDiamond = goDiamond;
    imgReward = goDiamond ? goDiamond->GetComponent<Image>() : nullptr;
}

void SignItemView::Refresh(const SignInfo& signInfo) {
    const RefSign* row = signInfo.GetRefSign();
    if (row) {
        if (txtReward) txtReward->SetText(std::to_string(row->RewardNum));
        if (imgReward)
            imgReward->SetSprite(ObjectPool::GetSprite("Common", row->RewardType == SignRewardType::Coin ? "money" : "diamond"));
    }
    // Set outside the row check, so a day without a table row still shows whether it was taken.
    if (imgGet) imgGet->SetActive(signInfo.GetSignState() == SignState::Signed);
}

}  // namespace sp
