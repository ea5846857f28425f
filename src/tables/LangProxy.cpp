#include "tables/LangProxy.h"

#include "core/Send.h"
#include "core/Util.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace sp {

void LangProxy::Start() {
    txt = GetNode()->GetComponent<Text>();
    langKey = !key.empty() ? key : (txt ? txt->GetText() : std::string{});
    Util::SetText(txt, langKey);
    Send::RegisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
    registered = true;
}

void LangProxy::OnDestroy() {
    if (registered) Send::UnregisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
    registered = false;
}

void LangProxy::OnLangChange(const Payload&) { Util::SetText(txt, langKey); }

}  // namespace sp
