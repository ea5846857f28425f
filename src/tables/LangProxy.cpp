#include "tables/LangProxy.h"

#include "core/Util.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace sp {

const MessageTable<LangProxy> LangProxy::messages{
    {SendType::LangChange, &LangProxy::OnLangChange},
};

void LangProxy::Awake() {
    // Taken when the template is built, not on the first frame the text shows: a control that
    // appears late in a game then costs that frame no lookup, no copy and no subscription.
    txt = GetNode()->GetComponent<Text>();
    if (txt) langKey = txt->GetText();
    messages.RegisterAll(this);
    registered = true;
}

void LangProxy::Start() {
    if (!txt) txt = GetNode()->GetComponent<Text>();
    const std::string& shown = txt ? txt->GetText() : langKey;
    const std::string& wanted = !key.empty() ? key : shown;
    if (langKey != wanted) langKey = wanted;
    Util::SetText(txt, langKey);
    started = true;
}

void LangProxy::OnDestroy() {
    if (registered) messages.UnregisterAll(this);
    registered = false;
}

void LangProxy::OnLangChange(const Payload&) {
    // Before its first frame the proxy has nothing to redo: Start localises in the language then.
    if (started) Util::SetText(txt, langKey);
}

}  // namespace sp
