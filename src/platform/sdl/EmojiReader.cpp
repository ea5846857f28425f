/*
 * Turns one codepoint of a bitmap emoji font into an SDL surface, using FreeType directly. The
 * constructor settles whether the face is usable, and a null face_ makes every later Draw return
 * nullptr. Draw refuses glyphs that need any layout, so the caller can take another path for them.
 */
#include "platform/sdl/EmojiReader.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>

namespace sp {

EmojiReader::EmojiReader(const FontFile& file) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, file.path.c_str(), file.index, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    // The one bitmap size, which is what the text path opens the face at too.
    if (FT_IS_SCALABLE(face_) || face_->num_fixed_sizes != 1 || FT_Select_Size(face_, 0) != 0) {
        // The library stays open although the face is refused; the destructor frees it.
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}

EmojiReader::~EmojiReader() {
    // The face belongs to the library, so it has to be closed first.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

SDL_Surface* EmojiReader::Draw(char32_t codepoint) {
    if (!face_) return nullptr;
    const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
    // Index 0 is FreeType's answer for a character the font lacks.
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_COLOR) != 0) return nullptr;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType metrics are in 64ths of a pixel, so 6400 >> 6 is 100.
    const long ascent = face_->size->metrics.ascender >> 6, height = (face_->size->metrics.ascender - face_->size->metrics.descender) >> 6;
    // Only then is the picture the bitmap itself, just as the text path lays it out.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || slot->bitmap_left != 0 || slot->bitmap_top != ascent ||
        static_cast<long>(bitmap.rows) != height || static_cast<long>(bitmap.width) != slot->advance.x >> 6)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // Rows are found through each side's own pitch, since either may be padded.
        const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        auto* px = static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        // Swaps blue and red: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
        for (unsigned x = 0; x < bitmap.width; ++x, in += 4, px += 4) px[0] = in[2], px[1] = in[1], px[2] = in[0], px[3] = in[3];
    }
    return out;
}

}  // namespace sp
