#pragma once

#include "platform/assets/NodeTemplate.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// Reads the text of a template file, and of the part files it names, straight into its node tree:
// the text is read event by event and only component fields and overrides become JSON values, so a
// large scene file costs little more than scanning it.
class TemplateReader {
public:
    // The node tree of a template file, parts expanded. Nothing when the text is not JSON or not a
    // valid template; `error` then says where and what ("not valid JSON: ...", "children[2].name:
    // expected a text"). With `otherFormatKey`, a root object holding that key is a file of some
    // other kind: nothing is returned and `error` is left empty.
    std::optional<NodeEntry> Read(std::string_view text, const std::string& name, std::string& error,
                                  std::string_view otherFormatKey = {});

private:
    class Where;
    class Sax;

    // A part file read and expanded, kept for every further use of the same part.
    struct ExpandedPart {
        NodeEntry root;
        int height = 0;
    };
    // Reads part `name` (a path below the resources folder, without ".json"), or the one read
    // before; fails at `where` when it is missing, invalid or leads back to a template being read.
    const ExpandedPart& Expand(const std::string& name, const Where& where);
    NodeEntry ReadFile(std::string_view text, const std::string& name, std::string_view otherFormatKey);

    // The templates being read, outermost first, so a part that leads back to one of them is caught.
    std::vector<std::string> chain_;
    std::map<std::string, ExpandedPart, std::less<>> parts_;
};

}  // namespace sp
