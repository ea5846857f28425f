#pragma once

#include "platform/sdl/FontLibrary.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct SDL_Surface;

namespace sp {

// The colour emoji face opened directly with its own FreeType library, for drawing single emoji
// without the text path. FreeType objects belong to one thread: each thread that draws emoji
// opens a reader of its own.
class EmojiReader {
public:
    // A face of one bitmap size only; any other kind of face leaves the reader closed.
    explicit EmojiReader(const FontFile& file);
    ~EmojiReader();
    EmojiReader(const EmojiReader&) = delete;
    EmojiReader& operator=(const EmojiReader&) = delete;

    bool IsOpen() const { return face_ != nullptr; }
    // The glyph as an RGBA32 surface the caller frees; nullptr when the face has no such glyph or
    // the glyph does not fill its whole line box, as colour emoji bitmaps do.
    SDL_Surface* Draw(char32_t codepoint);

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace sp
