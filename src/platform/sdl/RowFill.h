#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/ScratchTexture.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sp {

// Fills one-coloured triangles on SDL's software renderer as rows of pixels. That renderer tests
// every pixel of a triangle's bounding box and pays a toll per triangle (a translucent one gets a
// surface of its own), so long thin shapes and many small ones cost far more than the pixels they
// cover. The rows here are the very pixels it would fill itself: corners cut to whole pixels,
// pixel centres tested against the edges with its top-left rule. Opaque rows go out as rectangle
// fills (the first ones, at the bottom of the picture, painted here and copied in one go);
// translucent ones as copies of pictures in their colour, which the renderer blends exactly as it
// blends its own triangles. Into an offscreen picture both are written directly, with the same
// pixels.
class RowFill {
public:
    struct Row {
        int y, x0, x1;  // pixels x0 to x1 - 1 of row y
    };
    // The renderer fills rows of 16 pixels or more with stores that go past the cache, and
    // whatever is drawn over them then waits on memory; fills cut in pieces this wide go through
    // the cache.
    static constexpr int FILL_PIECE = 15;

    explicit RowFill(SDL_Renderer* renderer);
    ~RowFill();
    RowFill(const RowFill&) = delete;
    RowFill& operator=(const RowFill&) = delete;

    // Whether the renderer is one whose triangles these rows reproduce: the software renderer at
    // a scale of one.
    static bool Suits(SDL_Renderer* renderer);
    // Whether a corner lies where the renderer's own arithmetic holds (far off-screen points
    // overflow it; such triangles are left to the renderer).
    static bool InRange(const SDL_FPoint& p);
    // Appends the rows of a triangle inside a width x height picture.
    static void Rows(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, int width, int height, std::vector<Row>& out);

    // Adds a triangle in a colour; triangles of one colour in a row are drawn together.
    void Add(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, Rgba color);
    // Adds an opaque rectangle, the pixels the renderer's own rectangle fill covers.
    void AddRect(const SDL_Rect& rect, Rgba color);
    // Draws what was added, before something else is drawn.
    void Finish();
    // Starts a picture of this size (the renderer's viewport).
    void Begin(int width, int height);

private:
    static constexpr int STRIP_ROWS = 64;
    // Opaque rows on one line of the bottom of the picture, at most.
    static constexpr int UNDER_ROWS = 16;

    struct Colored {
        int x0, x1;
        Rgba color;
        bool operator==(const Colored&) const = default;
    };

    // The strip row holding a translucent colour, filled on first use.
    int StripRow(Rgba color);
    // Takes a row into the one gathered on its line, or sets that one aside to be drawn.
    void Gather(const Row& row);
    // Draws the rows gathered in the current colour.
    void DrawGathered();
    // Puts an opaque row on the bottom of the picture over what is there; false when its line is full.
    bool Cover(const Row& row, Rgba color);
    // Draws the bottom of the picture: from here on rows are drawn as they come.
    void DrawUnder();
    // The bottom of the picture when it covers all of it: painted here and copied in one go.
    bool CopyUnder();
    // Whether the canvas holds the bottom as it is now.
    bool Painted() const;
    bool Paint();
    // Opaque rows written straight into the renderer's picture, when it has one to write to.
    void FillDirect(const Row* rows, std::size_t count, Rgba color);
    void FillDirect(int y, int x0, int x1, Rgba color);
    // Translucent rows blended straight into the picture, one after another, as the renderer
    // blends a copy of them; false for a picture of a format this does not know.
    bool BlendDirect(const Row* rows, std::size_t count, Rgba color);
    // Translucent rows that do not overlap, through a picture of their own: the pixels between
    // them are left clear, so one copy blends them all as the renderer blends its triangles.
    bool CopyMasked();

    SDL_Renderer* renderer_;
    int width_ = 0, height_ = 0;
    // The renderer's own picture where opaque rows are written directly (nullptr: they go to
    // the renderer as rectangles), and where the viewport lies in it.
    SDL_Surface* target_ = nullptr;
    SDL_Rect area_{0, 0, 0, 0};
    std::vector<Row> triangle_;  // the rows of the triangle being added
    std::vector<Row> open_;      // by line: the row gathered there so far (empty: x0 == x1)
    std::vector<int> lines_;     // the lines with a row gathered
    std::vector<Row> ready_;     // rows set aside, to be drawn
    bool shared_ = false;        // whether a line has more than one of them
    // The picture starts with opaque rows only (the backdrop, the ground, the paths on it): they
    // are kept by line and cut where a later one covers them, so each pixel there is filled once.
    bool under_ = false;
    std::vector<Colored> underRows_;  // UNDER_ROWS per line
    std::vector<int> underCounts_;
    std::vector<Rgba> underColors_;
    std::vector<std::vector<SDL_Rect>> underRects_;  // by colour
    // Where a bottom covering the whole picture is painted: one pixel wider than the picture, the
    // copy starting at its second column, so the renderer copies with plain stores, which keep
    // the picture in the cache for what is drawn over it (its fill and its aligned copy stream
    // past the cache).
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    // What the canvas holds: a park whose ground did not change is not painted again.
    std::vector<Colored> paintedRows_;
    std::vector<int> paintedCounts_;
    ScratchTexture mask_;  // the largest box of translucent rows so far
    std::vector<SDL_Rect> rects_;
    Rgba color_{};  // of the rows gathered
    // One line per translucent colour, for rows that cannot share a mask.
    std::vector<std::uint32_t> stripPixels_;
    SDL_Texture* strip_ = nullptr;
    int stripWidth_ = 0;
    std::array<Rgba, STRIP_ROWS> stripColors_{};
    std::array<std::uint64_t, STRIP_ROWS> stripUsed_{};  // 0: empty
    std::uint64_t uses_ = 0;
};

}  // namespace sp
