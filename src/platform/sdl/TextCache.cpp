/*
 * Turns UTF-8 text into textures and keeps them while they stay in use. The painter splits text
 * into lines, draws each line from runs in different faces and stacks the lines on one surface; it
 * makes no textures, so worker threads can run painters with fonts of their own. The cache looks a
 * text up by its style and words; on a miss it takes a surface drawn ahead or draws one, then
 * makes the texture on the calling thread. A frame runs as an optional Prefetch, then the Get and
 * GetFitted calls, then EndFrame, which discards leftover surfaces and textures not used lately.
 */
#include "platform/sdl/TextCache.h"

#include "platform/log/Log.h"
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
        // A letter joins the token before it unless that was a space or a Chinese character: "ab
        // 中c" gives "ab", " ", "中" and "c". Two spaces in a row make two tokens.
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

// Fewer texts than this are drawn serially: starting threads and opening faces would cost more.
constexpr std::size_t MIN_AHEAD = 4;
constexpr unsigned MAX_WORKERS = 3;

// False once the size is down to fit.smallest, however large the text still is; this is what ends
// the shrinking loops.
bool Overflows(int width, int height, const TextStyle& style, const TextFit& fit) {
    return style.pixelSize > fit.smallest && (width > fit.width || height > fit.height);
}

// Strictly smaller than the current size whenever Overflows was true, since the division rounds
// down: with a smallest size of 15, 20 goes to 18, 16 and then 15.
int Shrunk(const TextStyle& style, const TextFit& fit) { return std::max(fit.smallest, style.pixelSize * 9 / 10); }

// The Latin face sets the height for every run of a line, so lines with and without emoji stack
// evenly. Without that face the pixel size stands in.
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
        // Must match the scaling in RenderLine, or wrapped lines would come out wider than
        // measured: an emoji run 136 wide and 128 high counts as 34 at line height 32.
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
                // Trailing spaces are not measured, so a space cannot push a fitting line over the
                // limit. A token too wide by itself still gets a line of its own, because an empty
                // line accepts anything.
                if (!current.empty() && MeasureLine(Trimmed(candidate), pixelSize) > wrapWidth) {
                    lines.push_back(Trimmed(current));
                    // A space arrives here only after a token that was already too wide; it is
                    // dropped so that the next line does not start with it.
                    current = IsSpace(static_cast<unsigned char>(token[0])) ? std::string{} : token;
                } else {
                    current = candidate;
                }
            }
            // Also runs for a line without tokens, so an empty line between two newlines keeps its
            // place as an empty string.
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
            // Copies the pixels with their alpha as they are; blending them onto the transparent
            // surface is not wanted here.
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
        // An empty line still yields a surface one pixel wide, as NewRgbaSurface makes nothing
        // smaller. It counts as width 0 here and is not copied below, but its place in the list
        // keeps the blank row.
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
    DropAhead();
    for (auto& [key, entry] : entries_)
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
}

// The text comes last, so a '|' inside it cannot be mistaken for a separator. Alpha is left out
// because RenderLine draws at 255 whatever the style says; a new style field that changes the
// pixels must be added here.
void TextCache::BuildKey(const std::string& text, const TextStyle& style, std::string& key) {
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|{}|{}", style.pixelSize, style.color.r, style.color.g,
                   style.color.b, style.wrapWidth, static_cast<int>(style.align), text);
}

TextImage TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {};
    // The key is built in a kept buffer: a steady frame finds every text without allocating.
    std::string& key = key_;
    BuildKey(text, style, key);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        SDL_Surface* surface = TakeAhead(key);
        if (!surface) surface = painter_.Render(text, style);
        if (surface) {
            entry.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.image.width = surface->w;
            entry.image.height = surface->h;
            if (entry.image.texture) SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
        // A text that could not be drawn is stored too, with a null texture, so it is not tried
        // again every frame while it keeps being asked for.
        it = entries_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.image;
}

TextImage TextCache::GetFitted(const std::string& text, TextStyle style, const TextFit& fit) {
    TextImage image = Get(text, style);
    if (fit.smallest <= 0) return image;
    // Each size tried goes through Get and is marked as used, so in later frames the same walk
    // down the sizes is lookups alone.
    while (image.texture && Overflows(image.width, image.height, style, fit)) {
        style.pixelSize = Shrunk(style, fit);
        image = Get(text, style);
    }
    return image;
}

void TextCache::Prefetch(const std::vector<TextRequest>& requests) {
    DropAhead();
    std::string key;
    for (const TextRequest& request : requests) {
        if (request.text.empty()) continue;
        BuildKey(request.text, request.style, key);
        if (entries_.contains(key) || aheadKeys_.contains(key)) continue;
        // The index is taken before the push, so it is the new entry's place. The list must not
        // change once the workers start, as they write into its entries.
        aheadKeys_.emplace(key, ahead_.size());
        ahead_.push_back({request, {}});
    }
    if (ahead_.size() < MIN_AHEAD) {
        DropAhead();
        return;
    }
    // The texts are taken in the order the draw will ask for them; with no worker, Get draws them all.
    const bool started = workers_.Start(ahead_.size(), MAX_WORKERS, "draw texts",
                                        [this, log = fonts_.SharedLog()](const auto& each) {
            FontLibrary fonts(log);
            TextPainter painter(fonts);
            each([&](std::size_t k) {
                Ahead& ahead = ahead_[k];
                const TextRequest& request = ahead.request;
                TextStyle style = request.style;
                SDL_Surface* surface = painter.Render(request.text, style);
                ahead.drawn.emplace_back(style, surface);
                // Follows the same steps as GetFitted and keeps every size on the way, because
                // GetFitted will ask for each of them in turn.
                while (surface && request.fit.smallest > 0 && Overflows(surface->w, surface->h, style, request.fit)) {
                    style.pixelSize = Shrunk(style, request.fit);
                    surface = painter.Render(request.text, style);
                    ahead.drawn.emplace_back(style, surface);
                }
            });
        });
    if (!started) DropAhead();
}

SDL_Surface* TextCache::TakeAhead(const std::string& key) {
    if (ahead_.empty()) return nullptr;
    if (const auto it = aheadKeys_.find(key); it != aheadKeys_.end()) {
        const std::size_t k = it->second;
        aheadKeys_.erase(it);
        // Waits for this text only: the workers go on with the others.
        workers_.WaitFor(k);
        // A buffer of its own, since `key` refers to Get's key_ and is still needed for the lookup
        // below.
        std::string drawnKey;
        for (auto& [style, surface] : ahead_[k].drawn) {
            BuildKey(ahead_[k].request.text, style, drawnKey);
            // Two requests can reach the same size: one text asked for at 20 and at 18 may be
            // drawn at 18 twice. The first is kept and the second freed. For a text shrunk from 20
            // to 18, both sizes land here at the first Get, and the second Get finds 18 ready.
            if (!aheadReady_.try_emplace(drawnKey, surface).second) SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    const auto ready = aheadReady_.find(key);
    if (ready == aheadReady_.end()) return nullptr;
    SDL_Surface* surface = ready->second;
    // The surface now belongs to the caller, and DropAhead can no longer free it.
    aheadReady_.erase(ready);
    return surface;
}

void TextCache::DropAhead() {
    // Has to come first: workers write into the entries freed below. Surfaces already moved to
    // aheadReady_ were set to null in their entry, so none is freed twice.
    workers_.Stop();
    for (Ahead& ahead : ahead_)
        for (auto& [style, surface] : ahead.drawn) SDL_FreeSurface(surface);
    for (auto& [key, surface] : aheadReady_) SDL_FreeSurface(surface);
    ahead_.clear();
    aheadKeys_.clear();
    aheadReady_.clear();
    fonts_.LogOtherThreads();
}

void TextCache::EndFrame() {
    DropAhead();
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // frame_ has just moved on, so a text used in the frame now ending has an age of 1. The
        // texture in a TextImage belongs to the cache and may be destroyed here, so callers should
        // ask again each frame.
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sp
