#include "platform/assets/TemplateReader.h"

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace sp {

using nlohmann::json;

namespace {

// Thrown inside the reader only; Read turns them into its error text.
struct TemplateError {
    std::string text;
};
struct JsonError {
    std::string text;
};
struct OtherFormat {};

}  // namespace

// Where a value sits in the file ("children[2].components[0].type"), for error texts. It is put
// into words only when an error needs it: reading a large file builds no text at all.
class TemplateReader::Where {
public:
    Where() = default;
    Where(const Where& parent, std::string_view key) : parent_(&parent), key_(key), kind_(Kind::Key) {}
    Where(const Where& parent, std::size_t index) : parent_(&parent), index_(index), kind_(Kind::Index) {}
    // An override's path below a part: at["path"].
    static Where Quoted(const Where& parent, std::string_view path) {
        Where quoted(parent, path);
        quoted.kind_ = Kind::Quoted;
        return quoted;
    }

    std::string Text() const {
        if (!parent_) return "";
        const std::string above = parent_->Text();
        switch (kind_) {
            case Kind::Key: return above.empty() ? std::string(key_) : above + "." + std::string(key_);
            case Kind::Index: return fmt::format("{}[{}]", above, index_);
            case Kind::Quoted: return fmt::format("{}[\"{}\"]", above, key_);
        }
        return above;
    }

    [[noreturn]] void Fail(std::string_view what) const {
        const std::string text = Text();
        throw TemplateError{fmt::format("{}: {}", text.empty() ? "root" : text, what)};
    }

private:
    enum class Kind { Key, Index, Quoted };
    const Where* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    Kind kind_ = Kind::Key;
};

namespace {

int Height(const NodeEntry& entry) {
    int below = 0;
    for (const auto& child : entry.children) below = std::max(below, Height(child));
    return below + 1;
}

// The node at a "/"-separated path of child names below `root`; "." is the root itself.
NodeEntry* FindEntry(NodeEntry& root, const std::string& path) {
    if (path == ".") return &root;
    NodeEntry* node = &root;
    std::size_t begin = 0;
    while (node) {
        const auto end = path.find('/', begin);
        const std::string_view name =
            std::string_view(path).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        NodeEntry* next = nullptr;
        for (auto& child : node->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        node = next;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return node;
}

// The keys a node object may hold; a part use takes the same but "components", plus "part" and
// "overrides".
enum class NodeKey { Active, Name, Position, Rotation, Scale, Components, Children, Part, Overrides, Unknown };

// Every key of every node passes here, so the length picks the candidates.
NodeKey KeyOf(std::string_view key) {
    switch (key.size()) {
        case 4: return key == "name" ? NodeKey::Name : key == "part" ? NodeKey::Part : NodeKey::Unknown;
        case 5: return key == "scale" ? NodeKey::Scale : NodeKey::Unknown;
        case 6: return key == "active" ? NodeKey::Active : NodeKey::Unknown;
        case 8:
            return key == "position"   ? NodeKey::Position
                   : key == "rotation" ? NodeKey::Rotation
                   : key == "children" ? NodeKey::Children
                                       : NodeKey::Unknown;
        case 9: return key == "overrides" ? NodeKey::Overrides : NodeKey::Unknown;
        case 10: return key == "components" ? NodeKey::Components : NodeKey::Unknown;
        default: return NodeKey::Unknown;
    }
}

std::string_view KeyText(NodeKey key) {
    switch (key) {
        case NodeKey::Active: return "active";
        case NodeKey::Name: return "name";
        case NodeKey::Position: return "position";
        case NodeKey::Rotation: return "rotation";
        case NodeKey::Scale: return "scale";
        case NodeKey::Components: return "components";
        case NodeKey::Children: return "children";
        case NodeKey::Part: return "part";
        case NodeKey::Overrides: return "overrides";
        case NodeKey::Unknown: break;
    }
    return "";
}

}  // namespace

// The event handler the JSON parser drives. A stack of frames follows the nesting: node objects,
// the arrays of components and children below them, and the 3-number arrays of a transform. A
// component object is handed to the library's own value builder whole, as are a part's overrides;
// the value of a key no node knows is skipped. Every event is checked as it arrives, so the first
// fault in the file is the one reported.
class TemplateReader::Sax {
public:
    Sax(TemplateReader& reader, std::string rootName, std::string_view otherFormatKey)
        : reader_(reader), rootName_(std::move(rootName)), otherFormatKey_(otherFormatKey) {}

    NodeEntry TakeRoot() { return std::move(root_); }

    bool null() { return Scalar([](Builder& b) { return b.null(); }); }
    bool boolean(bool value) {
        if (auto* node = PendingNode(); node && node->pending == NodeKey::Active) {
            node->entry.active = value;
            node->seen.active = true;
            return true;
        }
        return Scalar([&](Builder& b) { return b.boolean(value); });
    }
    bool number_integer(json::number_integer_t value) {
        return Number(static_cast<float>(value), [&](Builder& b) { return b.number_integer(value); });
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return Number(static_cast<float>(value), [&](Builder& b) { return b.number_unsigned(value); });
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Number(static_cast<float>(value), [&](Builder& b) { return b.number_float(value, text); });
    }
    bool string(json::string_t& value) {
        if (typePending_) {
            componentType_ = std::move(value);
            typePending_ = false;
            return true;
        }
        if (auto* node = PendingNode()) {
            if (node->pending == NodeKey::Name) {
                node->entry.name = std::move(value);
                node->seen.name = true;
                return true;
            }
            if (node->pending == NodeKey::Part && !value.empty()) {
                node->part = std::move(value);
                return true;
            }
        }
        return Scalar([&](Builder& b) { return b.string(value); });
    }
    bool binary(json::binary_t&) { return true; }  // JSON text holds none

    bool start_object(std::size_t elements) {
        Open();
        if (Capturing()) return Nest([&](Builder& b) { return b.start_object(elements); });
        if (skipDepth_ > 0) return ++skipDepth_ > 0;
        if (frames_.empty()) {
            Push<NodeFrame>(rootWhere_, 1, rootName_);
            return true;
        }
        if (auto* list = std::get_if<ListFrame>(&frames_.back())) {
            const std::size_t index = list->count++;
            if (list->key == NodeKey::Components) {
                StartCapture(Where(list->where, index), true);
                return capture_.start_object(elements);
            }
            // The element's Where lives in its own frame, next to the list's it points to.
            Where at(list->where, index);
            if (list->depth > kMaxTemplateDepth)
                at.Fail(fmt::format("nodes nest deeper than {} levels", kMaxTemplateDepth));
            Push<NodeFrame>(at, list->depth, "Node");
            return true;
        }
        if (auto* node = std::get_if<NodeFrame>(&frames_.back()); node && node->pending == NodeKey::Overrides) {
            StartCapture(Where(node->where, "overrides"), false);
            return capture_.start_object(elements);
        }
        return Unexpected();
    }
    bool key(json::string_t& key) {
        if (Capturing()) {
            // A component's type is kept apart from its fields, not put among them.
            if (captureIsComponent_ && captureDepth_ == 1 && key == "type") {
                typePending_ = true;
                return true;
            }
            return capture_.key(key);
        }
        if (skipDepth_ > 0) return true;
        auto& node = std::get<NodeFrame>(frames_.back());
        if (frames_.size() == 1 && !otherFormatKey_.empty() && key == otherFormatKey_) throw OtherFormat{};
        node.pending = KeyOf(key);
        if (node.pending == NodeKey::Unknown) {
            if (node.unknownKey.empty()) node.unknownKey = key;
            skipDepth_ = 1;
        } else if (node.pending == NodeKey::Components) {
            node.seen.components = true;
        } else if (node.pending == NodeKey::Overrides) {
            node.seen.overrides = true;
        }
        return true;
    }
    bool end_object() {
        --jsonDepth_;
        if (Capturing()) return Unnest([](Builder& b) { return b.end_object(); });
        if (skipDepth_ > 0) return EndSkipped();
        NodeEntry done = Finish(std::get<NodeFrame>(frames_.back()));
        frames_.pop_back();
        if (frames_.empty()) {
            root_ = std::move(done);
        } else {
            // A node object is always an element of a children list, which belongs to the node below it.
            std::get<NodeFrame>(frames_[frames_.size() - 2]).entry.children.push_back(std::move(done));
        }
        return true;
    }
    bool start_array(std::size_t elements) {
        Open();
        if (Capturing()) return Nest([&](Builder& b) { return b.start_array(elements); });
        if (skipDepth_ > 0) return ++skipDepth_ > 0;
        if (frames_.empty()) rootWhere_.Fail("expected an object");
        auto* node = std::get_if<NodeFrame>(&frames_.back());
        if (!node) return Unexpected();
        switch (node->pending) {
            case NodeKey::Position:
            case NodeKey::Rotation:
            case NodeKey::Scale:
                Push<Vec3Frame>(Vec3Frame{Where(node->where, KeyText(node->pending)), node->pending});
                return true;
            case NodeKey::Components:
                node->entry.components.clear();
                Push<ListFrame>(ListFrame{Where(node->where, "components"), NodeKey::Components, 0, 0});
                return true;
            case NodeKey::Children:
                node->entry.children.clear();
                Push<ListFrame>(ListFrame{Where(node->where, "children"), NodeKey::Children, node->depth + 1, 0});
                return true;
            case NodeKey::Overrides:
                StartCapture(Where(node->where, "overrides"), false);
                return capture_.start_array(elements);
            default: return Unexpected();
        }
    }
    bool end_array() {
        --jsonDepth_;
        if (Capturing()) return Unnest([](Builder& b) { return b.end_array(); });
        if (skipDepth_ > 0) return EndSkipped();
        if (const auto* vec = std::get_if<Vec3Frame>(&frames_.back())) {
            if (vec->count != 3) vec->where.Fail("expected an array of 3 numbers");
            const Vec3 value{vec->v[0], vec->v[1], vec->v[2]};
            const NodeKey key = vec->key;
            frames_.pop_back();
            auto& node = std::get<NodeFrame>(frames_.back());
            (key == NodeKey::Position ? node.entry.position : key == NodeKey::Rotation ? node.entry.rotation
                                                                                       : node.entry.scale) = value;
            node.seen.Set(key);
            return true;
        }
        frames_.pop_back();  // a list: its elements went into the node already
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& exception) {
        throw JsonError{exception.what()};
    }

private:
    using Builder = nlohmann::detail::json_sax_dom_parser<json>;

    struct Seen {
        bool active = false, name = false, position = false, rotation = false, scale = false;
        bool components = false, overrides = false;
        void Set(NodeKey key) {
            (key == NodeKey::Position ? position : key == NodeKey::Rotation ? rotation : scale) = true;
        }
    };
    struct NodeFrame {
        NodeFrame(const Where& at, int level, std::string defaultName) : where(at), depth(level) {
            entry.name = std::move(defaultName);
        }
        Where where;
        int depth;
        NodeEntry entry;
        NodeKey pending = NodeKey::Unknown;
        Seen seen;
        std::string part;
        json overrides;
        std::string unknownKey;  // the first key no node knows
    };
    struct ListFrame {
        Where where;
        NodeKey key;  // Components or Children
        int depth;    // of the child nodes
        std::size_t count;
    };
    struct Vec3Frame {
        Where where;
        NodeKey key;
        int count = 0;
        float v[3] = {0, 0, 0};
    };
    using Frame = std::variant<NodeFrame, ListFrame, Vec3Frame>;

    bool Capturing() const { return capturing_; }

    // The deepest nesting the node bound lets through: a node and its children list per level,
    // then one list or transform on the deepest node.
    static constexpr std::size_t kMaxFrames = 2 * kMaxTemplateDepth;

    // Frames point at the Where of the frame below them, so the stack must never move: it is
    // reserved once for the deepest nesting allowed, which the depth checks keep it within.
    template <typename T, typename... Args>
    void Push(Args&&... args) {
        if (frames_.capacity() == 0) frames_.reserve(kMaxFrames);
        if (frames_.size() == kMaxFrames)
            throw TemplateError{fmt::format("nodes nest deeper than {} levels", kMaxTemplateDepth)};
        frames_.emplace_back(std::in_place_type<T>, std::forward<Args>(args)...);
    }

    // The node object whose key awaits its value, when the event is not inside a captured or
    // skipped value.
    NodeFrame* PendingNode() {
        if (Capturing() || skipDepth_ > 0 || frames_.empty()) return nullptr;
        return std::get_if<NodeFrame>(&frames_.back());
    }

    void Open() {
        if (++jsonDepth_ > kMaxJsonDepth) throw JsonError{fmt::format("nested deeper than {} levels", kMaxJsonDepth)};
    }

    // A scalar value no frame took itself: into the value being captured, skipped, kept as a
    // part's overrides (which then are not an object of paths), or refused.
    template <typename Feed>
    bool Scalar(Feed&& feed) {
        if (Capturing()) {
            if (typePending_) TypeExpected();
            return feed(capture_);
        }
        if (skipDepth_ > 0) {
            if (skipDepth_ == 1) skipDepth_ = 0;
            return true;
        }
        if (auto* node = PendingNode(); node && node->pending == NodeKey::Overrides) return true;
        return Unexpected();
    }

    template <typename Feed>
    bool Number(float value, Feed&& feed) {
        if (!Capturing() && skipDepth_ == 0 && !frames_.empty()) {
            if (auto* vec = std::get_if<Vec3Frame>(&frames_.back()); vec && vec->count < 3) {
                vec->v[vec->count++] = value;
                return true;
            }
        }
        return Scalar(std::forward<Feed>(feed));
    }

    // A value at a place that wants another kind: the frame's own complaint.
    [[noreturn]] bool Unexpected() {
        if (frames_.empty()) rootWhere_.Fail("expected an object");
        if (const auto* vec = std::get_if<Vec3Frame>(&frames_.back())) vec->where.Fail("expected an array of 3 numbers");
        if (auto* list = std::get_if<ListFrame>(&frames_.back())) Where(list->where, list->count).Fail("expected an object");
        auto& node = std::get<NodeFrame>(frames_.back());
        const Where at(node.where, KeyText(node.pending));
        switch (node.pending) {
            case NodeKey::Active: at.Fail("expected true or false");
            case NodeKey::Name: at.Fail("expected a text");
            case NodeKey::Position:
            case NodeKey::Rotation:
            case NodeKey::Scale: at.Fail("expected an array of 3 numbers");
            case NodeKey::Components:
            case NodeKey::Children: at.Fail("expected an array");
            case NodeKey::Part: at.Fail("expected the path of a template file");
            case NodeKey::Overrides:
            case NodeKey::Unknown: break;
        }
        at.Fail("unexpected value");
    }

    // The value now opening goes to the builder whole; a component's "type" is kept apart.
    void StartCapture(const Where& at, bool component) {
        captureAt_ = at;
        captureIsComponent_ = component;
        componentType_.clear();
        captured_ = json();
        capturing_ = true;
        captureDepth_ = 1;
    }
    template <typename Feed>
    bool Nest(Feed&& feed) {
        if (typePending_) TypeExpected();
        ++captureDepth_;
        return feed(capture_);
    }
    template <typename Feed>
    bool Unnest(Feed&& feed) {
        if (!feed(capture_)) return false;
        if (--captureDepth_ == 0) EndCapture();
        return true;
    }
    bool EndSkipped() {
        if (--skipDepth_ == 1) skipDepth_ = 0;
        return true;
    }

    // A captured value is complete: a component of the list being read, or a part's overrides.
    void EndCapture() {
        capturing_ = false;
        if (std::holds_alternative<ListFrame>(frames_.back())) {
            auto& node = std::get<NodeFrame>(frames_[frames_.size() - 2]);
            if (componentType_.empty()) TypeExpected();
            node.entry.components.push_back(ComponentEntry{std::move(componentType_), std::move(captured_)});
        } else {
            std::get<NodeFrame>(frames_.back()).overrides = std::move(captured_);
        }
    }

    static Vec3 ReadVec3(const json& value, const Where& where) {
        if (!value.is_array() || value.size() != 3) where.Fail("expected an array of 3 numbers");
        float v[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (!value[i].is_number()) where.Fail("expected an array of 3 numbers");
            v[i] = value[i].get<float>();
        }
        return {v[0], v[1], v[2]};
    }

    static void ApplyOverride(NodeEntry& node, const json& changes, const Where& where) {
        if (!changes.is_object()) where.Fail("expected an object of changes");
        for (const auto& [key, value] : changes.items()) {
            const Where at(where, key);
            if (key == "active") {
                if (!value.is_boolean()) at.Fail("expected true or false");
                node.active = value.get<bool>();
            } else if (key == "position") {
                node.position = ReadVec3(value, at);
            } else if (key == "rotation") {
                node.rotation = ReadVec3(value, at);
            } else if (key == "scale") {
                node.scale = ReadVec3(value, at);
            } else {
                const auto component = std::find_if(node.components.begin(), node.components.end(),
                                                    [&](const ComponentEntry& c) { return c.type == key; });
                if (component == node.components.end()) at.Fail(fmt::format("no component \"{}\" on this node", key));
                if (!value.is_object()) at.Fail("expected an object of fields");
                if (value.contains("type")) Where(at, "type").Fail("the type of a component cannot be changed");
                component->fields.merge_patch(value);
            }
        }
    }

    [[noreturn]] void TypeExpected() const { Where(captureAt_, "type").Fail("expected the name of a component type"); }

    // The node an object described: the object's own fields, or, for a part use, the part's
    // tree with the object's keys applied in their fixed order.
    NodeEntry Finish(NodeFrame& node) {
        if (node.part.empty()) {
            if (!node.unknownKey.empty() || node.seen.overrides) {
                const std::string_view key = node.unknownKey.empty() ? std::string_view("overrides") : node.unknownKey;
                Where(node.where, key).Fail("unknown key");
            }
            return std::move(node.entry);
        }
        const Where partAt(node.where, "part");
        const ExpandedPart& part = reader_.Expand(node.part, partAt);
        if (node.depth - 1 + part.height > kMaxTemplateDepth)
            partAt.Fail(fmt::format("nodes nest deeper than {} levels", kMaxTemplateDepth));
        if (!node.unknownKey.empty() || node.seen.components) {
            const std::string_view key = node.unknownKey.empty() ? std::string_view("components") : node.unknownKey;
            Where(node.where, key).Fail("unknown key for a part");
        }
        NodeEntry entry = part.root;
        if (node.seen.active) entry.active = node.entry.active;
        for (auto& child : node.entry.children) entry.children.push_back(std::move(child));
        if (node.seen.name) entry.name = std::move(node.entry.name);
        if (node.seen.overrides) {
            const Where at(node.where, "overrides");
            if (!node.overrides.is_object()) at.Fail("expected an object of paths");
            for (const auto& [path, changes] : node.overrides.items()) {
                const Where pathAt = Where::Quoted(at, path);
                NodeEntry* target = FindEntry(entry, path);
                if (!target) pathAt.Fail("the part has no node at this path");
                ApplyOverride(*target, changes, pathAt);
            }
        }
        if (node.seen.position) entry.position = node.entry.position;
        if (node.seen.rotation) entry.rotation = node.entry.rotation;
        if (node.seen.scale) entry.scale = node.entry.scale;
        return entry;
    }

    TemplateReader& reader_;
    std::string rootName_;
    std::string_view otherFormatKey_;
    Where rootWhere_;
    std::vector<Frame> frames_;
    NodeEntry root_;
    int jsonDepth_ = 0;
    int skipDepth_ = 0;  // levels of a skipped value still open, 1 while its first event is awaited
    // One builder serves every captured value in turn: each starts it at an empty stack and
    // leaves it there.
    json captured_;
    Builder capture_{captured_, true};
    bool capturing_ = false;
    bool captureIsComponent_ = false;
    bool typePending_ = false;  // a component's "type" key was read, its value not yet
    std::string componentType_;
    Where captureAt_;
    int captureDepth_ = 0;
};

std::optional<NodeEntry> TemplateReader::Read(std::string_view text, const std::string& name, std::string& error,
                                              std::string_view otherFormatKey) {
    try {
        return ReadFile(text, name, otherFormatKey);
    } catch (const JsonError& e) {
        error = "not valid JSON: " + e.text;
    } catch (const TemplateError& e) {
        error = e.text;
    } catch (const OtherFormat&) {
        error.clear();
    }
    return std::nullopt;
}

NodeEntry TemplateReader::ReadFile(std::string_view text, const std::string& name, std::string_view otherFormatKey) {
    struct Link {
        explicit Link(std::vector<std::string>& chain, const std::string& name) : chain(chain) { chain.push_back(name); }
        ~Link() { chain.pop_back(); }
        std::vector<std::string>& chain;
    } link(chain_, name);
    const auto slash = name.find_last_of('/');
    const std::string rootName = slash == std::string::npos ? name : name.substr(slash + 1);
    Sax sax(*this, rootName, otherFormatKey);
    json::sax_parse(text, &sax);
    return sax.TakeRoot();
}

const TemplateReader::ExpandedPart& TemplateReader::Expand(const std::string& name, const Where& where) {
    if (const auto known = parts_.find(name); known != parts_.end()) return known->second;
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        std::string cycle;
        for (const auto& link : chain_) cycle += link + " -> ";
        where.Fail("part cycle: " + cycle + name);
    }
    const auto text = Resources::ReadText(name + ".json");
    if (!text) where.Fail(fmt::format("part {} not found (no file {}.json)", name, name));
    try {
        NodeEntry root = ReadFile(*text, name, {});
        const int height = Height(root);
        return parts_.emplace(name, ExpandedPart{std::move(root), height}).first->second;
    } catch (const JsonError& e) {
        where.Fail(fmt::format("part {}: not valid JSON: {}", name, e.text));
    } catch (const TemplateError& e) {
        where.Fail(fmt::format("in part {}: {}", name, e.text));
    }
}

}  // namespace sp
