#pragma once

struct SDL_Rect;
struct SDL_Surface;

namespace sp {

// A new 32-bit RGBA surface (premultiplied nowhere: straight alpha), cleared to transparent.
SDL_Surface* NewRgbaSurface(int width, int height);
// A new surface of the given size with the source's pixels averaged down (or stretched up),
// so large emoji bitmaps stay smooth at text size. The source is converted as needed.
SDL_Surface* ScaleSurface(SDL_Surface* source, int width, int height);
// The largest upright rectangle of fully opaque pixels of a 32-bit RGBA surface that holds its
// middle row (all that a convex shape needs); empty (0 x 0) when that row has none.
SDL_Rect OpaqueInside(const SDL_Surface* surface);

}  // namespace sp
