#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "platform/scene/Component.h"

#include <string>

namespace sp {

class Text;

// Localises a fixed text of an interface template, and again whenever the language changes.
class LangProxy : public Component {
public:
    // The language key set in the template; empty means "the text the control shows".
    std::string key;

    // Finds the text control and subscribes to language changes as the template is built; the
    // text shown on the first frame (or `key`) is the one localised then and on every change. A
    // text control attached after the proxy is found on that first frame.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnLangChange(const Payload& payload);

    const std::string& LangKey() const { return langKey; }

private:
    static const MessageTable<LangProxy> messages;
    std::string langKey;
    Text* txt = nullptr;
    bool registered = false;
    bool started = false;
};

}  // namespace sp
