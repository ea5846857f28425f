#pragma once

#include "core/MessageTable.h"
#include "economy/MapState.h"
#include "platform/ui/UiEvent.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class MapData;
class Node;
class Payload;
class Text;

// One world's panel in the world map: locked (with the level progress on the next world to
// unlock), for sale, owned with its gold cache and a switch button, or in use.
class MapItemView {
public:
    MapItemView(Node* panel, int mapId);
    MapItemView(const MapItemView&) = delete;
    MapItemView& operator=(const MapItemView&) = delete;

    int MapId() const { return mapId; }
    Node* Item() const { return goItem; }

    // Brings the whole panel up to date; called on every opening of the map.
    void OnOpen();
    void InitMsg();
    void ClearMsg();

    void OnGoldChange(const Payload& payload);
    void OnMapInfoChange(const Payload& payload);
    void OnGoldCacheChange(const Payload& payload);

    void OnBtnUnlockClick();
    void OnBtnChooseMapClick();
    void OnBtnCollect();

private:
    static const MessageTable<MapItemView> messages;
    void RefreshUnlockButton();
    void RefreshState(MapState state);
    void RefreshCache(double gold);
    // Empties the world's cache into the wallet. The coin flight is not drawn yet: paid at once.
    void CollectCache();

    int mapId;
    Node* goItem;
    Node* goChoose = nullptr;
    Node* goLock = nullptr;
    Node* goProgress = nullptr;
    Text* txtUnlockLevel = nullptr;
    Image* imgProgress = nullptr;
    Node* goUnlock = nullptr;
    Button* btnUnlock = nullptr;
    Image* imgUnlock = nullptr;
    Text* txtCost = nullptr;
    Node* goTip = nullptr;
    Node* goGoldCache = nullptr;
    Text* txtGoldCache = nullptr;
    Button* btnCollect = nullptr;
    Button* btnChooseMap = nullptr;
    MapData* data = nullptr;
    ClickListeners listeners;
};

}  // namespace sp
