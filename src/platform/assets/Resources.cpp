#include "platform/assets/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace sp {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "resources";
    return root;
}
std::uint64_t rootGeneration = 0;
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
    ++rootGeneration;
}

std::uint64_t Resources::RootGeneration() { return rootGeneration; }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relativePath) {
    if (relativePath.empty()) return std::nullopt;
    const std::filesystem::path relative{std::string(relativePath)};
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(Root(), ec);
    if (ec) return std::nullopt;
    const auto full = std::filesystem::weakly_canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // A link inside the folder must not lead outside it either.
    const auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (rootEnd != root.end()) return std::nullopt;
    return full;
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath) {
    const auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    // One read of the size the folder gives; a file that grew meanwhile is read to its end.
    std::string text(static_cast<std::size_t>(std::filesystem::file_size(*path, ec)), '\0');
    if (ec) text.clear();
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    return text;
}

}  // namespace sp
