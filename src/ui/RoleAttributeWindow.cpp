/*
 * Puts the picture of RoleWindow's last drawn character into the window in OnPreOpen and lets one
 * button close it.
 */
#include "ui/RoleAttributeWindow.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/RoleWindow.h"

#include <fmt/format.h>

namespace sp {

void RoleAttributeWindow::InitCtrl() {
    btnClose = Util::GetChildControl<Button>(GetNode(), "button/btnYes");
    icon = Util::GetChildControl<Image>(GetNode(), "Item");
}

void RoleAttributeWindow::OnPreOpen() {
    const RoleWindow* roles = RoleWindow::Instance();
    // With no RoleWindow instance the id falls back to 0. Sprite names count from one, so id 0
    // shows cap01.
    const int id = roles ? roles->GetRoleInfoId() : 0;
    if (icon) icon->SetSprite(ObjectPool::GetSprite("Charicon", fmt::format("cap0{}", id + 1)));
}

void RoleAttributeWindow::InitMsg() {
    if (btnClose) closeListener = btnClose->onClick.Subscribe([this] { CloseWindow(); });
}

void RoleAttributeWindow::ClearMsg() {
    closeListener.Reset();
}

}  // namespace sp
