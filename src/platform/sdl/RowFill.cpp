#include "platform/sdl/RowFill.h"

#include "platform/sdl/SoftwareTarget.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Corners in the renderer's fixed point: whole pixels (cut toward zero), one bit below them.
struct Fixed {
    std::int64_t x, y;
};

Fixed ToFixed(const SDL_FPoint& p) { return {static_cast<std::int64_t>(static_cast<int>(p.x)) * 2, static_cast<std::int64_t>(static_cast<int>(p.y)) * 2}; }

std::int64_t Cross(const Fixed& a, const Fixed& b, std::int64_t x, std::int64_t y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// Pixels on an edge belong to the triangle on its top or left side only, so triangles that share
// the edge fill each pixel once.
bool TopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

void AddPieces(std::vector<SDL_Rect>& rects, int y, int x0, int x1) {
    for (int x = x0; x < x1; x += RowFill::FILL_PIECE) rects.push_back({x, y, std::min(RowFill::FILL_PIECE, x1 - x), 1});
}

// A colour as the picture's format holds it, as the renderer's own fill maps it.
std::uint32_t Mapped(const SDL_PixelFormat& f, Rgba c) {
    return static_cast<std::uint32_t>(c.r >> f.Rloss) << f.Rshift | static_cast<std::uint32_t>(c.g >> f.Gloss) << f.Gshift |
           static_cast<std::uint32_t>(c.b >> f.Bloss) << f.Bshift | (static_cast<std::uint32_t>(c.a >> f.Aloss) << f.Ashift & f.Amask);
}

std::uint32_t Argb(Rgba c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

RowFill::RowFill(SDL_Renderer* renderer)
    : renderer_(renderer), mask_(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND) {}

RowFill::~RowFill() {
    if (strip_) SDL_DestroyTexture(strip_);
    if (canvas_) SDL_DestroyTexture(canvas_);
}

bool RowFill::Suits(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    return sx == 1.0f && sy == 1.0f;
}

bool RowFill::InRange(const SDL_FPoint& p) {
    // The renderer keeps a triangle's doubled area in 32 bits.
    constexpr float LIMIT = 8000;
    return std::fabs(p.x) < LIMIT && std::fabs(p.y) < LIMIT;
}

void RowFill::Rows(const SDL_FPoint& fa, const SDL_FPoint& fb, const SDL_FPoint& fc, int width, int height, std::vector<Row>& out) {
    const Fixed d[3] = {ToFixed(fa), ToFixed(fb), ToFixed(fc)};
    const std::int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    // The bounding box in whole pixels, inside the picture.
    const std::int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const std::int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const std::int64_t x0 = std::max<std::int64_t>(minX / 2, 0), x1 = std::min<std::int64_t>(minX / 2 + (maxX - minX) / 2, width);
    const std::int64_t y0 = std::max<std::int64_t>(minY / 2, 0), y1 = std::min<std::int64_t>(minY / 2 + (maxY - minY) / 2, height);
    if (x1 <= x0 || y1 <= y0) return;
    // Edge i runs between the two other corners; a pixel centre is inside where every edge's
    // cross product (plus its top-left bias) is at least zero.
    struct Edge {
        Fixed a, b;
        std::int64_t bias;
    };
    const Edge edges[3] = {{d[1], d[2], TopLeft(d[1], d[2], clockwise) ? 0 : -1},
                           {d[2], d[0], TopLeft(d[2], d[0], clockwise) ? 0 : -1},
                           {d[0], d[1], TopLeft(d[0], d[1], clockwise) ? 0 : -1}};
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t cy = 2 * y + 1;
        // Centres run at cx = 2x + 1; each edge's test is linear in cx: k cx + m >= 0.
        std::int64_t first = x0, last = x1 - 1;
        for (const Edge& e : edges) {
            const std::int64_t k = -sign * (e.b.y - e.a.y);
            const std::int64_t m = sign * ((e.b.x - e.a.x) * (cy - e.a.y) + (e.b.y - e.a.y) * e.a.x) + e.bias;
            if (k == 0) {
                if (m < 0) first = last + 1;
            } else if (k > 0) {
                first = std::max(first, CeilDiv(CeilDiv(-m, k) - 1, 2));
            } else {
                last = std::min(last, FloorDiv(FloorDiv(m, -k) - 1, 2));
            }
        }
        if (first <= last) out.push_back({static_cast<int>(y), static_cast<int>(first), static_cast<int>(last + 1)});
    }
}

void RowFill::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    const auto lines = static_cast<std::size_t>(std::max(height, 0));
    open_.assign(lines, Row{0, 0, 0});
    lines_.clear();
    ready_.clear();
    under_ = true;
    target_ = SoftwareTarget::Ready(renderer_, area_);
    if (target_ && (area_.w != width || area_.h != height)) target_ = nullptr;
    underRows_.resize(lines * UNDER_ROWS);
    underCounts_.assign(lines, 0);
}

void RowFill::Add(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, Rgba color) {
    triangle_.clear();
    Rows(a, b, c, width_, height_, triangle_);
    std::size_t i = 0;
    if (under_ && color.a == 255)
        while (i < triangle_.size() && Cover(triangle_[i], color)) ++i;
    if (i == triangle_.size()) return;
    DrawUnder();
    if (!(color == color_)) DrawGathered();
    color_ = color;
    for (; i < triangle_.size(); ++i) Gather(triangle_[i]);
}

void RowFill::AddRect(const SDL_Rect& rect, Rgba color) {
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, width_);
    const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, height_);
    if (x1 <= x0) return;
    int y = y0;
    if (under_ && color.a == 255)
        while (y < y1 && Cover({y, x0, x1}, color)) ++y;
    if (y == y1) return;
    DrawUnder();
    if (!(color == color_)) DrawGathered();
    color_ = color;
    for (; y < y1; ++y) Gather({y, x0, x1});
}

bool RowFill::Cover(const Row& row, Rgba color) {
    Colored* line = &underRows_[static_cast<std::size_t>(row.y) * UNDER_ROWS];
    int& count = underCounts_[static_cast<std::size_t>(row.y)];
    // Room for the row and a piece cut off a row around it, or the line stays as it is.
    if (count + 2 > UNDER_ROWS) return false;
    // Cut what the row covers out of the rows there (a row around it leaves a piece each side).
    for (int i = 0; i < count;) {
        Colored& r = line[i];
        if (r.x1 <= row.x0 || row.x1 <= r.x0) {
            ++i;
        } else if (r.x0 < row.x0 && row.x1 < r.x1) {
            line[count++] = {row.x1, r.x1, r.color};
            r.x1 = row.x0;
            ++i;
        } else if (r.x0 < row.x0) {
            r.x1 = row.x0;
            ++i;
        } else if (row.x1 < r.x1) {
            r.x0 = row.x1;
            ++i;
        } else {
            r = line[--count];
        }
    }
    line[count++] = {row.x0, row.x1, color};
    return true;
}

void RowFill::DrawUnder() {
    if (!under_) return;
    under_ = false;
    if (target_) {
        SDL_RenderFlush(renderer_);
        for (std::size_t y = 0; y < underCounts_.size(); ++y) {
            const Colored* line = &underRows_[y * UNDER_ROWS];
            for (int i = 0; i < underCounts_[y]; ++i) FillDirect(static_cast<int>(y), line[i].x0, line[i].x1, line[i].color);
        }
        return;
    }
    if (CopyUnder()) return;
    // The rows of a line do not overlap, so they may go by colour.
    underColors_.clear();
    for (auto& rects : underRects_) rects.clear();
    for (std::size_t y = 0; y < underCounts_.size(); ++y) {
        const Colored* line = &underRows_[y * UNDER_ROWS];
        for (int i = 0; i < underCounts_[y]; ++i) {
            const auto found = std::find(underColors_.begin(), underColors_.end(), line[i].color);
            const auto index = static_cast<std::size_t>(found - underColors_.begin());
            if (found == underColors_.end()) underColors_.push_back(line[i].color);
            if (underRects_.size() <= index) underRects_.resize(index + 1);
            AddPieces(underRects_[index], static_cast<int>(y), line[i].x0, line[i].x1);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (std::size_t i = 0; i < underColors_.size(); ++i) {
        const Rgba c = underColors_[i];
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRects(renderer_, underRects_[i].data(), static_cast<int>(underRects_[i].size()));
    }
}

void RowFill::Gather(const Row& row) {
    Row& open = open_[static_cast<std::size_t>(row.y)];
    if (open.x0 == open.x1) {
        open = row;
        lines_.push_back(row.y);
        return;
    }
    // Rows of one colour that meet become one. An opaque colour may also cover itself; a
    // translucent one must blend as often as its triangles overlap. Either way the order of the
    // rows of one colour does not change the picture.
    const bool meet = color_.a == 255 ? row.x0 <= open.x1 && open.x0 <= row.x1 : row.x0 == open.x1 || row.x1 == open.x0;
    if (meet) {
        open.x0 = std::min(open.x0, row.x0);
        open.x1 = std::max(open.x1, row.x1);
        return;
    }
    ready_.push_back(open);
    open = row;
    shared_ = true;
}

bool RowFill::CopyUnder() {
    for (std::size_t y = 0; y < underCounts_.size(); ++y) {
        int covered = 0;
        const Colored* line = &underRows_[y * UNDER_ROWS];
        for (int i = 0; i < underCounts_[y]; ++i) covered += line[i].x1 - line[i].x0;
        if (covered != width_) return false;
    }
    if (!canvas_ || canvasWidth_ != width_ + 1 || canvasHeight_ != height_) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvasWidth_ = width_ + 1;
        canvasHeight_ = height_;
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, canvasWidth_, canvasHeight_);
        if (!canvas_) return false;
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        paintedCounts_.clear();
    }
    if (!Painted() && !Paint()) return false;
    const SDL_Rect from{1, 0, width_, height_}, to{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, canvas_, &from, &to);
    return true;
}

bool RowFill::Painted() const {
    if (paintedCounts_ != underCounts_) return false;
    for (std::size_t y = 0; y < underCounts_.size(); ++y) {
        const auto line = static_cast<std::ptrdiff_t>(y * UNDER_ROWS);
        if (!std::equal(underRows_.begin() + line, underRows_.begin() + line + underCounts_[y], paintedRows_.begin() + line)) return false;
    }
    return true;
}

bool RowFill::Paint() {
    void* pixels = nullptr;
    int pitch = 0;
    paintedCounts_.clear();
    if (SDL_LockTexture(canvas_, nullptr, &pixels, &pitch) != 0) return false;
    for (std::size_t y = 0; y < underCounts_.size(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * static_cast<std::size_t>(pitch)) + 1;
        const Colored* line = &underRows_[y * UNDER_ROWS];
        // The canvas has the picture's format, whose top byte is unused.
        for (int i = 0; i < underCounts_[y]; ++i) std::fill(out + line[i].x0, out + line[i].x1, Argb(line[i].color) & 0xFFFFFF);
    }
    SDL_UnlockTexture(canvas_);
    paintedRows_ = underRows_;
    paintedCounts_ = underCounts_;
    return true;
}

void RowFill::Finish() {
    DrawUnder();
    DrawGathered();
}

void RowFill::DrawGathered() {
    for (const int y : lines_) {
        Row& open = open_[static_cast<std::size_t>(y)];
        ready_.push_back(open);
        open = Row{0, 0, 0};
    }
    lines_.clear();
    if (ready_.empty()) return;
    if (color_.a == 255 && target_) {
        SDL_RenderFlush(renderer_);
        FillDirect(ready_.data(), ready_.size(), color_);
    } else if (color_.a == 255) {
        rects_.clear();
        for (const Row& row : ready_) AddPieces(rects_, row.y, row.x0, row.x1);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, color_.a);
        SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    } else if (!(target_ && BlendDirect(ready_.data(), ready_.size(), color_)) && !CopyMasked()) {
        const int strip = StripRow(color_);
        for (const Row& row : ready_) {
            if (strip < 0) break;
            const SDL_Rect from{0, strip, row.x1 - row.x0, 1}, to{row.x0, row.y, row.x1 - row.x0, 1};
            SDL_RenderCopy(renderer_, strip_, &from, &to);
        }
    }
    ready_.clear();
    shared_ = false;
}

void RowFill::FillDirect(int y, int x0, int x1, Rgba color) {
    const Row row{y, x0, x1};
    FillDirect(&row, 1, color);
}

void RowFill::FillDirect(const Row* rows, std::size_t count, Rgba color) {
    const std::uint32_t value = Mapped(*target_->format, color);
    auto* pixels = static_cast<std::uint8_t*>(target_->pixels);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(area_.y + row.y) * target_->pitch) + area_.x;
        std::fill(line + row.x0, line + row.x1, value);
    }
}

bool RowFill::BlendDirect(const Row* rows, std::size_t count, Rgba color) {
    if (target_->format->format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_RenderFlush(renderer_);
    // The renderer's blend of a see-through pixel over this format: the colour times its alpha
    // plus what is there times the rest, each product cut to its top eight bits (the sum stays
    // below 256), the unused top byte blended as if the colour's were 255.
    const unsigned alpha = color.a, rest = 255 - alpha;
    const unsigned channel[4] = {255, color.r, color.g, color.b};
    std::array<std::array<std::uint32_t, 256>, 4> table;
    for (int c = 0; c < 4; ++c) {
        const unsigned shift = 24 - 8 * static_cast<unsigned>(c);
        for (unsigned d = 0; d < 256; ++d) table[c][d] = ((channel[c] * alpha >> 8) + (d * rest >> 8)) << shift;
    }
    auto* pixels = static_cast<std::uint8_t*>(target_->pixels);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(area_.y + row.y) * target_->pitch) + area_.x;
        for (int x = row.x0; x < row.x1; ++x) {
            const std::uint32_t d = line[x];
            line[x] = table[0][d >> 24] | table[1][(d >> 16) & 0xFF] | table[2][(d >> 8) & 0xFF] | table[3][d & 0xFF];
        }
    }
    return true;
}

bool RowFill::CopyMasked() {
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    long covered = 0;
    for (const Row& row : ready_) {
        x0 = std::min(x0, row.x0), x1 = std::max(x1, row.x1), y0 = std::min(y0, row.y), y1 = std::max(y1, row.y + 1);
        covered += row.x1 - row.x0;
    }
    // Worth it unless the rows are few and far apart: a copy of its own costs each row about as
    // much as blending a few hundred pixels.
    const long area = static_cast<long>(x1 - x0) * (y1 - y0);
    if (area > covered + 600 * static_cast<long>(ready_.size())) return false;
    const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    // The rows go to the mask's top left corner: it need only be as large as the largest box,
    // not the picture (its creation clears and faults in every pixel).
    SDL_Texture* mask = mask_.AtLeast(box.w, box.h);
    if (!mask) return false;
    const SDL_Rect from{0, 0, box.w, box.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(mask, &from, &pixels, &pitch) != 0) return false;
    // Pixels of the box from its top left corner.
    auto line = [&](int y) { return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y - y0) * pitch); };
    for (int y = y0; y < y1; ++y) std::fill(line(y), line(y) + (x1 - x0), 0u);
    const std::uint32_t value = Argb(color_);
    bool overlap = false;
    for (const Row& row : ready_) {
        std::uint32_t* from = line(row.y) + (row.x0 - x0);
        std::uint32_t* to = from + (row.x1 - row.x0);
        if (shared_) overlap = overlap || std::any_of(from, to, [](std::uint32_t p) { return p != 0; });
        std::fill(from, to, value);
    }
    SDL_UnlockTexture(mask);
    // Rows that cover one another blend twice there, which one copy cannot do.
    if (overlap) return false;
    SDL_RenderCopy(renderer_, mask, &from, &box);
    return true;
}

int RowFill::StripRow(Rgba color) {
    if (!strip_ || stripWidth_ < width_) {
        if (strip_) SDL_DestroyTexture(strip_);
        stripWidth_ = std::max(width_, 1);
        strip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, stripWidth_, STRIP_ROWS);
        if (!strip_) return -1;
        SDL_SetTextureBlendMode(strip_, SDL_BLENDMODE_BLEND);
        stripUsed_.fill(0);
    }
    ++uses_;
    int oldest = 0;
    for (int i = 0; i < STRIP_ROWS; ++i) {
        if (stripUsed_[i] != 0 && stripColors_[i] == color) {
            stripUsed_[i] = uses_;
            return i;
        }
        if (stripUsed_[i] < stripUsed_[oldest]) oldest = i;
    }
    // The renderer finishes any copy still waiting on the old colour before the row changes.
    stripPixels_.assign(static_cast<std::size_t>(stripWidth_), Argb(color));
    const SDL_Rect row{0, oldest, stripWidth_, 1};
    SDL_UpdateTexture(strip_, &row, stripPixels_.data(), stripWidth_ * 4);
    stripColors_[oldest] = color;
    stripUsed_[oldest] = uses_;
    return oldest;
}

}  // namespace sp
