/*
 * Turns UTF-8 text into white pictures with a chain of font files, and answers size and wrapping
 * questions from the same layout. Layout splits the text into lines, Runs splits a line into
 * stretches that share a font, and Get sets that font to the wanted size and outline. RenderNew
 * draws the runs side by side on one texture, which Render keeps for the next request with the
 * same key. Ready has to succeed before a font is used, because it fills the file list that font
 * indices point into.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "engine/io/Log.h"
#include "engine/render/DrawnTexts.h"
#include "engine/render/FontFiles.h"
#include "engine/render/TextCodepoints.h"

namespace engine {
namespace {

using text::AppendUtf8;
using text::DecodeUtf8;
using text::IsCombining;

// Neighbouring characters drawn with one font. `font` is an index into Impl::files, not a slot in
// Impl::faces; the text is UTF-8 because that is what the SDL_ttf calls here take.
struct Run {
    int font = 0;
    std::string text;
};

struct Line {
    std::vector<char32_t> chars;
    int width = 0;
};

}  // namespace

// The methods in here take no lock themselves: the FontLibrary method that calls them holds the
// mutex.
struct FontLibrary::Impl {
    // The art may be painted on several threads at once, and labels on it ask for texts: one at a
    // time (the fonts are sized for each use).
    std::recursive_mutex mutex;
    bool searched = false;
    bool ttfReady = false;
    uint64_t generation = 0;  // Clear calls
    std::vector<FontFile> files;
    // One open font per file of the chain (regular and bold), sized and outlined as each use asks:
    // a label growing through many sizes opens nothing more.
    struct Face {
        TTF_Font* font = nullptr;
        bool tried = false;
        int size = 0;
        int outline = 0;
    };
    std::vector<Face> faces;            // file * 2 + bold
    // Misses are stored too, so a character no font has does not search the chain again. The
    // indices belong to the current `files`, so Clear empties this map before a new search.
    std::map<char32_t, int> glyphFont;  // char -> font index (-1: none)
    DrawnTexts drawn;                   // the texts drawn lately

    // `searched` is set before anything can fail, so a failed start or an empty search is logged
    // once and not tried again until Clear resets the flag.
    bool Ready() {
        if (!searched) {
            searched = true;
            if (TTF_WasInit() == 0 && TTF_Init() != 0) {
                Log::Warning(std::string("Fonts unavailable: ") + TTF_GetError() + "; texts are not drawn.");
                return false;
            }
            ttfReady = true;
            files = FindFontFiles();
            if (files.empty()) Log::Warning("No fonts found (DejaVu, Noto): texts are not drawn.");
        }
        return ttfReady && !files.empty();
    }

    // The file's font, opened on first use (at `size`), or null when it cannot be opened.
    TTF_Font* Open(int file, bool bold, int size) {
        // Regular and bold sit side by side: file 1 has slot 2 for regular and slot 3 for bold.
        const size_t slot = static_cast<size_t>(file) * 2 + (bold ? 1 : 0);
        if (faces.size() < files.size() * 2) faces.resize(files.size() * 2);
        Face& face = faces[slot];
        // `tried` also remembers a failure: a file that cannot be opened gives null from then on,
        // without another warning, until CloseAll drops the faces.
        if (!face.tried) {
            face.tried = true;
            const FontFile& f = files[static_cast<size_t>(file)];
            const std::string& path = bold ? f.bold : f.regular;
            face.font = TTF_OpenFontIndex(path.c_str(), std::max(1, size), f.faceIndex);
            if (!face.font) {
                Log::Warning("Cannot open the font " + path + ": " + TTF_GetError());
            } else {
                TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
                face.size = std::max(1, size);
            }
        }
        return face.font;
    }

    // The font of the chain's `file` at this size and outline.
    TTF_Font* Get(int file, int size, bool bold, int outline) {
        TTF_Font* font = Open(file, bold, size);
        if (!font) return nullptr;
        Face& face = faces[static_cast<size_t>(file) * 2 + (bold ? 1 : 0)];
        size = std::max(1, size);
        // Size and outline are state of the one shared font, so Face mirrors them and the setters
        // run only on a change. A later Get for the same face changes the font an earlier one
        // returned.
        if (face.size != size) {
            TTF_SetFontSize(font, size);
            face.size = size;
        }
        if (face.outline != outline) {
            TTF_SetFontOutline(font, outline);
            face.outline = outline;
        }
        return font;
    }

    // Whether the file has the glyph (any size: the font is not resized for the question).
    bool Provides(int file, char32_t c) {
        // Only the regular face is asked, so bold text picks its fonts by the regular face's
        // glyphs. The 16 counts only if this call is the one that opens the font.
        TTF_Font* font = Open(file, false, 16);
        return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c));
    }

    void CloseAll() {
        for (Face& face : faces)
            if (face.font) TTF_CloseFont(face.font);
        faces.clear();
    }

    int FontFor(char32_t c) {
        if (auto it = glyphFont.find(c); it != glyphFont.end()) return it->second;
        int found = -1;
        for (size_t i = 0; i < files.size() && found < 0; ++i) {
            if (Provides(static_cast<int>(i), c)) found = static_cast<int>(i);
        }
        glyphFont[c] = found;
        return found;
    }

    // For characters whose fonts are 0, 0, 2, 0 this gives three runs: the first two together,
    // then one each.
    std::vector<Run> Runs(const std::vector<char32_t>& chars) {
        std::vector<Run> runs;
        for (char32_t c : chars) {
            int f = FontFor(c);
            // A character that no font has still goes to font 0, so it stays in the text instead
            // of vanishing.
            if (f < 0) f = 0;
            if (IsCombining(c) && !runs.empty()) f = runs.back().font;  // marks stay with their letter
            if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
            AppendUtf8(runs.back().text, c);
        }
        return runs;
    }

    // Measured with outline 0, so an outlined text breaks and aligns like its plain twin. A run
    // whose font cannot be opened adds nothing, and RenderNew likewise does not advance for it.
    int Width(const std::vector<char32_t>& chars, const TextStyle& st) {
        int w = 0;
        for (const Run& r : Runs(chars)) {
            TTF_Font* f = Get(r.font, st.pointSize, st.bold, 0);
            int rw = 0, rh = 0;
            if (f && TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh) == 0) w += rw;
        }
        return w;
    }

    std::vector<Line> Layout(const std::string& utf8, const TextStyle& st) {
        std::vector<Line> lines;
        std::vector<char32_t> all = DecodeUtf8(utf8);
        // Starts with one paragraph, so "a\n" makes two, the second empty, and an empty paragraph
        // still becomes a line of its own. Dropping '\r' makes "\r\n" a single break.
        std::vector<std::vector<char32_t>> paragraphs(1);
        for (char32_t c : all) {
            if (c == '\r') continue;
            if (c == '\n')
                paragraphs.emplace_back();
            else
                paragraphs.back().push_back(c);
        }
        for (const auto& para : paragraphs) {
            if (st.maxWidth_px <= 0) {
                lines.push_back({para, Width(para, st)});
                continue;
            }
            // Pieces end where the line-breaking rules let a line end; a piece's trailing spaces
            // may hang past the width.
            const std::vector<bool> breaks = text::LineBreaks(para);
            Line cur;
            // Ends the current line: trailing spaces go before measuring, so they do not shift
            // centred or right-aligned text.
            auto flush = [&] {
                while (!cur.chars.empty() && cur.chars.back() == ' ') cur.chars.pop_back();
                cur.width = Width(cur.chars, st);
                lines.push_back(cur);
                cur = Line{};
            };
            auto trimmed = [](std::vector<char32_t> v) {
                while (!v.empty() && v.back() == ' ') v.pop_back();
                return v;
            };
            // Adds a piece to the current line, or starts a new one when it does not fit. With a
            // limit of 100, "foo " followed by "bar " stays together if "foo bar" measures 100; at
            // 101 "foo" is flushed and "bar " begins the next line.
            auto place = [&](std::vector<char32_t> piece) {
                if (cur.chars.empty()) {
                    // Spaces at the start of a line are dropped, and a piece of nothing but spaces
                    // disappears there.
                    const auto first =
                        std::find_if(piece.begin(), piece.end(), [](char32_t c) { return c != ' '; });
                    piece.erase(piece.begin(), first);
                    if (piece.empty()) return;
                }
                std::vector<char32_t> trial = cur.chars;
                trial.insert(trial.end(), piece.begin(), piece.end());
                if (Width(trimmed(trial), st) <= st.maxWidth_px) {
                    cur.chars = std::move(trial);
                    return;
                }
                if (!cur.chars.empty()) flush();
                if (Width(trimmed(piece), st) <= st.maxWidth_px) {
                    cur.chars = std::move(piece);
                    return;
                }
                // A word wider than the line: cut it between letters (marks stay on theirs).
                for (char32_t c : piece) {
                    std::vector<char32_t> t2 = cur.chars;
                    t2.push_back(c);
                    // The check for a non-empty line puts at least one character on each line,
                    // even if it alone is too wide; otherwise empty lines would be flushed. With a
                    // limit of 50 and letters 20 wide, the third would reach 60, so lines hold
                    // two. What remains stays in `cur`, and the next piece can join it.
                    if (!cur.chars.empty() && !IsCombining(c) && c != ' ' && Width(t2, st) > st.maxWidth_px)
                        flush();
                    if (cur.chars.empty() && c == ' ') continue;
                    cur.chars.push_back(c);
                }
            };
            size_t start = 0;
            for (size_t i = 0; i < para.size(); ++i) {
                // breaks[i] allows a line to end after character i; the paragraph's last character
                // closes a piece in any case.
                if (!breaks[i] && i + 1 < para.size()) continue;
                place(std::vector<char32_t>(para.begin() + static_cast<std::ptrdiff_t>(start),
                                            para.begin() + static_cast<std::ptrdiff_t>(i) + 1));
                start = i + 1;
            }
            flush();
        }
        return lines;
    }
};

FontLibrary& FontLibrary::Instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() {
    // The fonts must be closed before TTF_Quit shuts the library down.
    Clear();
    if (impl_->ttfReady) TTF_Quit();
}

bool FontLibrary::HasFonts() {
    std::lock_guard lock(impl_->mutex);
    return impl_->Ready();
}

bool FontLibrary::HasGlyph(char32_t c) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Ready() && impl_->FontFor(c) >= 0;
}

void FontLibrary::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->CloseAll();
    // Font indices and kept pictures come from the old file list, so both go together with the
    // fonts.
    impl_->glyphFont.clear();
    impl_->drawn.Forget();
    impl_->searched = false;  // a font file may have come since (the web build's CJK font)
    ++impl_->generation;
}

void FontLibrary::ForgetDrawnTexts() {
    std::lock_guard lock(impl_->mutex);
    impl_->drawn.Forget();
}

uint64_t FontLibrary::Generation() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->generation;
}

// Faces that were tried but failed to open have a null font and are not counted.
int FontLibrary::OpenFonts() const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& face : impl_->faces) n += face.font ? 1 : 0;
    return n;
}

// Only font 0 decides the height, so lines in other scripts keep the same spacing. A skip of 38
// with spacing 1.2 gives 45.6, rounded to 46. Measure and RenderNew call this with the mutex
// already held, which is why it is recursive.
int FontLibrary::LineHeight(int pointSize, bool bold, float lineSpacing) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->Ready()) return pointSize;
    TTF_Font* f = impl_->Get(0, pointSize, bold, 0);
    const int skip = f ? TTF_FontLineSkip(f) : pointSize;
    return std::max(1, static_cast<int>(skip * lineSpacing + 0.5f));
}

Vector2 FontLibrary::Measure(const std::string& utf8, const TextStyle& style) {
    std::lock_guard lock(impl_->mutex);
    if (utf8.empty() || !impl_->Ready()) return {0, 0};
    const auto lines = impl_->Layout(utf8, style);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    // Three lines of 46 give 138. The extra rows that RenderNew adds for deep glyphs and the
    // outline are not included.
    const int lh = LineHeight(style.pointSize, style.bold, style.lineSpacing);
    return {static_cast<float>(w), static_cast<float>(lh * static_cast<int>(lines.size()))};
}

std::vector<std::string> FontLibrary::WrapLines(const std::string& utf8, const TextStyle& style) {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> out;
    if (utf8.empty() || !impl_->Ready()) return out;
    for (const Line& l : impl_->Layout(utf8, style)) {
        std::string line;
        for (char32_t c : l.chars) AppendUtf8(line, c);
        out.push_back(std::move(line));
    }
    return out;
}

std::shared_ptr<Texture> FontLibrary::Render(const std::string& utf8, const TextStyle& st) {
    std::lock_guard lock(impl_->mutex);
    if (utf8.empty() || !impl_->Ready()) return nullptr;
    std::string key = DrawnTexts::Key(utf8, st);
    if (auto known = impl_->drawn.Find(key)) return known;
    auto out = RenderNew(utf8, st);
    // A null result is not kept, so the next request tries again.
    if (out) impl_->drawn.Keep(std::move(key), out);
    return out;
}

// Expects Render to hold the mutex and to have checked Ready.
std::shared_ptr<Texture> FontLibrary::RenderNew(const std::string& utf8, const TextStyle& st) {
    const auto lines = impl_->Layout(utf8, st);
    int maxW = 0;
    for (const auto& l : lines) maxW = std::max(maxW, l.width);
    const int lh = LineHeight(st.pointSize, st.bold, st.lineSpacing);
    TTF_Font* primary = impl_->Get(0, st.pointSize, st.bold, 0);
    const int ascent = primary ? TTF_FontAscent(primary) : st.pointSize;
    const int pad = st.pad_px;
    // A line's glyphs may reach below the line height (descenders of a tall fallback font).
    const int extra = std::max(0, (primary ? TTF_FontHeight(primary) : lh) - lh) + st.outline_px;
    // With maxW 200, three lines of 40, extra 6 and pad 4 the picture is 208 by 134.
    auto out = Texture::Create(maxW + pad * 2, lh * static_cast<int>(lines.size()) + extra + pad * 2, "text");
    if (!out) return nullptr;
    SDL_Surface* dst = out->Surface();
    SDL_SetSurfaceBlendMode(dst, SDL_BLENDMODE_BLEND);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // For maxW 200 and a line of 120, the line starts 40 in when centred and 80 in when
        // right-aligned, plus the padding.
        int x = pad + (st.hAlign == 1 ? (maxW - line.width) / 2 : st.hAlign == 2 ? maxW - line.width : 0);
        // The runs of a line share this baseline, whatever their fonts. With pad 4, line height 40
        // and ascent 30, the second line has it at 74.
        const int baseline = pad + static_cast<int>(li) * lh + ascent;
        for (const Run& r : impl_->Runs(line.chars)) {
            // Measured without the outline, drawn with it (the same font, set for each).
            TTF_Font* measureFont = impl_->Get(r.font, st.pointSize, st.bold, 0);
            if (!measureFont) continue;
            int rw = 0, rh = 0;
            TTF_SizeUTF8(measureFont, r.text.c_str(), &rw, &rh);
            const int runAscent = TTF_FontAscent(measureFont);
            // The width and ascent must be read before this call, which may change the outline of
            // the very font they came from.
            TTF_Font* drawFont = impl_->Get(r.font, st.pointSize, st.bold, st.outline_px);
            SDL_Surface* glyphs =
                drawFont ? TTF_RenderUTF8_Blended(drawFont, r.text.c_str(), white) : nullptr;
            if (glyphs) {
                // Blending keeps the transparent part of one run's box from erasing its neighbour
                // where they overlap.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                // An outline widens the glyphs on each side, so the picture moves up and left by
                // that much to line up with the plain text. On baseline 74, a run with ascent 35
                // and outline 2 starts at y 37.
                SDL_Rect at{x - st.outline_px, baseline - runAscent - st.outline_px, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, dst, &at);
                SDL_FreeSurface(glyphs);
            }
            // Advances by the measured width, not glyphs->w, so the outline does not push later
            // runs apart.
            x += rw;
        }
    }
    SDL_SetSurfaceBlendMode(dst, SDL_BLENDMODE_NONE);
    // Blending darkened the glyphs' edges; the picture is white with coverage in alpha.
    uint8_t* px = out->Pixels();
    for (int y = 0; y < out->height(); ++y) {
        // Rows are stepped by pitch, which may be more than width * 4. The fourth byte of each
        // pixel, the alpha, is left as drawn.
        uint8_t* row = px + y * out->pitch();
        for (int x2 = 0; x2 < out->width(); ++x2) row[x2 * 4] = row[x2 * 4 + 1] = row[x2 * 4 + 2] = 255;
    }
    out->MarkDirty();
    return out;
}

}  // namespace engine
