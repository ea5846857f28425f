#pragma once

#include "platform/math/Vec2.h"

namespace sp {

class Image;
class Node;
class RoleInfo;
class Text;

// One slot of the character grid: the character's picture and frame, level, copies toward the next
// level and income bonus, the level-up button once five copies are in, or the lock cover before
// the character is won.
class RoleItemView {
public:
    RoleItemView(Node* item, RoleInfo* info);
    RoleItemView(const RoleItemView&) = delete;
    RoleItemView& operator=(const RoleItemView&) = delete;

    void Refresh();
    // Plays the slot's new-card effect.
    void GetNewCard();
    // Where the card lands: the middle of the slot's picture, in canvas coordinates.
    Vec2 GetImgPosition() const;
    // Forgets the character and covers the slot.
    void ClearData();
    RoleInfo* Info() const { return roleInfo; }

private:
    void OnUpgrade();

    RoleInfo* roleInfo = nullptr;
    Node* goItem = nullptr;
    Node* goRoot = nullptr;
    Image* imgIcon = nullptr;
    Image* imgFill = nullptr;
    Image* imgCharBG = nullptr;
    Text* txtAttribute = nullptr;
    Text* txtLevel = nullptr;
    Text* txtProgress = nullptr;
    Node* btnUpgrade = nullptr;
    Node* goLock = nullptr;
    Node* psGetCard = nullptr;
};

}  // namespace sp
