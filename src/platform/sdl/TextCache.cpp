#include "platform/sdl/TextCache.h"

#include "platform/sdl/SurfaceOps.h"
#include "platform/sdl/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sp {

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t'; }

// Words of a line: runs of letters, single Chinese characters (a line may break between any two)
// and the spaces between them.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    bool lastBreaks = true;  // the token before ends where a line may break
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodepoint(line, i);
        const bool space = cp == ' ' || cp == '\t';
        const bool wide = IsChineseCodepoint(cp);
        if (tokens.empty() || space || wide || lastBreaks) tokens.emplace_back();
        tokens.back().append(line.substr(start, i - start));
        lastBreaks = space || wide;
    }
    return tokens;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && IsSpace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

int LineHeight(FontLibrary& fonts, int pixelSize) {
    TTF_Font* font = fonts.Get(FontFace::Latin, pixelSize);
    return font ? TTF_FontHeight(font) : pixelSize;
}

}  // namespace

int TextPainter::MeasureLine(std::string_view line, int pixelSize) {
    int width = 0;
    const int height = LineHeight(fonts_, pixelSize);
    for (const TextRun& run : FontLibrary::SplitRuns(line)) {
        TTF_Font* font = fonts_.Get(run.face, pixelSize);
        if (!font) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
        if (run.face == FontFace::Emoji && h > 0) w = w * height / h;
        width += w;
    }
    return width;
}

std::vector<std::string> TextPainter::Wrap(std::string_view text, int pixelSize, int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (wrapWidth <= 0) {
            lines.emplace_back(line);
        } else {
            std::string current;
            for (const std::string& token : Tokens(line)) {
                const std::string candidate = current + token;
                if (!current.empty() && MeasureLine(Trimmed(candidate), pixelSize) > wrapWidth) {
                    lines.push_back(Trimmed(current));
                    current = IsSpace(static_cast<unsigned char>(token[0])) ? std::string{} : token;
                } else {
                    current = candidate;
                }
            }
            lines.push_back(Trimmed(current));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

SDL_Surface* TextPainter::RenderLine(std::string_view line, const TextStyle& style) {
    const int height = LineHeight(fonts_, style.pixelSize);
    std::vector<SDL_Surface*> parts;
    int width = 0;
    const SDL_Color color{style.color.r, style.color.g, style.color.b, 255};
    for (const TextRun& run : FontLibrary::SplitRuns(line)) {
        TTF_Font* font = fonts_.Get(run.face, style.pixelSize);
        if (!font || run.text.empty()) continue;
        SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.text.c_str(), run.face == FontFace::Emoji ? SDL_Color{255, 255, 255, 255} : color);
        if (!part) continue;
        if (run.face == FontFace::Emoji && part->h > 0) {
            SDL_Surface* scaled = ScaleSurface(part, std::max(1, part->w * height / part->h), height);
            SDL_FreeSurface(part);
            part = scaled;
            if (!part) continue;
        }
        width += part->w;
        parts.push_back(part);
    }
    SDL_Surface* out = NewRgbaSurface(width, height);
    int x = 0;
    for (SDL_Surface* part : parts) {
        if (out) {
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, (height - part->h) / 2, part->w, part->h};
            SDL_BlitSurface(part, nullptr, out, &at);
        }
        x += part->w;
        SDL_FreeSurface(part);
    }
    return out;
}

SDL_Surface* TextPainter::Render(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    std::vector<SDL_Surface*> lines;
    int width = 0;
    for (const std::string& line : Wrap(text, style.pixelSize, style.wrapWidth)) {
        SDL_Surface* s = RenderLine(line, style);
        if (!s) continue;
        width = std::max(width, line.empty() ? 0 : s->w);
        lines.push_back(s);
    }
    const int lineHeight = LineHeight(fonts_, style.pixelSize);
    SDL_Surface* out = NewRgbaSurface(width, lineHeight * static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = lines[i];
        if (out && s->w > 1) {
            const int x = style.align == TextAlign::Left ? 0
                          : style.align == TextAlign::Center ? (width - s->w) / 2
                                                             : width - s->w;
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, static_cast<int>(i) * lineHeight, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &at);
        }
        SDL_FreeSurface(s);
    }
    return out;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
}

TextImage TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {};
    // The key is built in a kept buffer: a steady frame finds every text without allocating.
    std::string& key = key_;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|{}|{}", style.pixelSize, style.color.r, style.color.g,
                   style.color.b, style.wrapWidth, static_cast<int>(style.align), text);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        if (SDL_Surface* surface = painter_.Render(text, style)) {
            entry.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.image.width = surface->w;
            entry.image.height = surface->h;
            if (entry.image.texture) SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
        it = entries_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sp
