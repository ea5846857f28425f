#include "tables/LangProxy.h"

#include "core/Util.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace sp {

const MessageTable<LangProxy> LangProxy::messages{
    {SendType::LangChange, &LangProxy::OnLangChange},
};

void LangProxy::Start() {
    txt = GetNode()->GetComponent<Text>();
    langKey = !key.empty() ? key : (txt ? txt->GetText() : std::string{});
    Util::SetText(txt, langKey);
    messages.RegisterAll(this);
    registered = true;
}

void LangProxy::OnDestroy() {
    if (registered) messages.UnregisterAll(this);
    registered = false;
}

void LangProxy::OnLangChange(const Payload&) { Util::SetText(txt, langKey); }

}  // namespace sp
