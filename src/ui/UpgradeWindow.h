#pragma once

#include "core/Util.h"
#include "economy/MapMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiEvent.h"
#include "services/AdManager.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UpgradeItemView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sp {

// A list window selling the current world's items of one manager (ornaments or facilities), one
// row per item. The rows are made once and bound to the current world on every opening, so a
// world change shows the new world's items next time.
template <typename Self, typename Manager>
class UpgradeWindow : public BaseWindowWrapper<Self> {
public:
    static constexpr const char* CLOSE_PATH = "Bg/BtnClose";
    static constexpr const char* CONTENT_PATH = "Bg/Scroll View/Viewport/Content";

    void InitCtrl() override {
        Node* root = this->GetNode();
        btnClose = Util::GetChildControl<Button>(root, CLOSE_PATH);
        tranContent = root->Find(CONTENT_PATH);
        // Every world has as many items as the first.
        const int count = Manager::Instance().GetUpgradeCount(0);
        for (int i = 0; i < count; ++i) {
            auto& view = viewsList.emplace_back(std::make_unique<UpgradeItemView>(tranContent));
            // Rows share one template; an index in the name lets a press path pick one.
            if (Node* row = view->GetNode()) row->SetName(UpgradeItemView::TEMPLATE + std::to_string(i));
        }
        if (Node* viewport = tranContent ? tranContent->Parent() : nullptr)
            if (auto* list = viewport->GetComponent<ScrollList>()) list->LayoutItems();
    }

    void OnPreOpen() override {
        const auto& items = Manager::Instance().GetUpgradeData(MapMgr::Instance().CurrentMapId());
        for (std::size_t i = 0; i < viewsList.size() && i < items.size(); ++i) viewsList[i]->SetData(items[i].second.get());
    }

    void InitMsg() override {
        if (btnClose) closeListener = btnClose->onClick.Subscribe([this] { OnBtnCloseClick(); });
        for (auto& view : viewsList) view->InitMsg();
    }

    void ClearMsg() override {
        closeListener.Reset();
        for (auto& view : viewsList) view->ClearMsg();
    }

    // Closing gives the interstitial its chance; its own spacing decides whether one shows.
    void OnBtnCloseClick() {
        AdManager::Instance().ShowInterAD();
        this->CloseWindow();
    }

    const std::vector<std::unique_ptr<UpgradeItemView>>& Views() const { return viewsList; }

private:
    std::vector<std::unique_ptr<UpgradeItemView>> viewsList;
    Button* btnClose = nullptr;
    Node* tranContent = nullptr;
    UiEvent<>::Subscription closeListener;
};

}  // namespace sp
