#include "platform/assets/Resources.h"

#include <cstdio>
#include <memory>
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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path->c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    // Straight into the text, one read of the size the folder gives, no stream buffer and copy
    // between; a file that grew meanwhile is read to its end.
    std::string text(static_cast<std::size_t>(std::filesystem::file_size(*path, ec)), '\0');
    if (ec) text.clear();
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    char rest[4096];
    while (const std::size_t read = std::fread(rest, 1, sizeof rest, file.get())) text.append(rest, read);
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}

}  // namespace sp
