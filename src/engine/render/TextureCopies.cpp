// The card copies of pictures (Texture.h): at their own size, and resampled to the size they are
// drawn at, counted together by the Runtime's TextureCopies within their budget.

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureCopies.h"

namespace engine {
namespace {

// Copies a surface's RGBA pixels to a card texture in whatever format the card uses.
void Upload(SDL_Texture* gpu, SDL_Surface* surface) {
    // The texture is asked for its own format because SetGpuFormat may have changed the card
    // format since it was made. The whole texture is written, so the surface must be at least as
    // large as it.
    Uint32 format = 0;
    SDL_QueryTexture(gpu, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(gpu, nullptr, surface->pixels, surface->pitch);
    } else {
        // Rows are packed with no padding, four bytes a pixel: a 100 by 50 surface needs 20,000
        // bytes and a pitch of 400. The surface's own pitch may be wider, so it is used for
        // reading only.
        std::vector<uint8_t> converted(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch,
                          format, converted.data(), surface->w * 4);
        SDL_UpdateTexture(gpu, nullptr, converted.data(), surface->w * 4);
    }
}

}  // namespace

void Texture::DropCardCopy() {
    if (!gpu_) return;
    // A texture goes with its SDL renderer, so one made under an earlier epoch is already gone and
    // its pointer is only forgotten; destroying it here would free it twice.
    if (gpuEpoch_ == GpuEpoch()) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    // Only a copy made while there were counts was added to them, so only such a copy is taken off
    // again.
    if (!gpuListed_) return;
    gpuListed_ = false;
    if (TextureCopies* c = TextureCopies::Find()) {
        // The smaller of the two is subtracted so that the unsigned total stops at zero instead of
        // wrapping round.
        c->cardCopyBytes -= std::min(c->cardCopyBytes, static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
        c->withCardCopy.erase(this);
    }
}

void Texture::LetGoOfCopies() {
    TextureCopies* c = TextureCopies::Find();
    if (!resampled_.empty()) {
        // DropResampled frees the texture and its bytes but leaves the entry in place, so the list
        // is cleared after the loop.
        for (auto& r : resampled_) DropResampled(r);
        resampled_.clear();
        if (c) c->withResampled.erase(this);
    }
    // The marks are equal just when this picture is on the current frame's list, which saves
    // searching it otherwise. Left on it, the picture would still be visited by the next
    // BeginDrawnFrame.
    if (c && newCopyFrame_ != 0 && newCopyFrame_ == c->frameStart) std::erase(c->madeThisFrame, this);
    newCopyFrame_ = 0;
    if (c && c->passing.owner == this) DropPassingCopy();
    DropCardCopy();
}

SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer) {
    const uint64_t epoch = GpuEpoch();
    // A copy belongs to the renderer that made it. Dropping a foreign or outdated one leaves gpu_
    // null, so the steps below make and fill a new one.
    if (gpu_ && (gpuOwner_ != renderer || gpuEpoch_ != epoch)) DropCardCopy();
    TextureCopies* c = TextureCopies::Current();
    if (c) gpuLastUse_ = ++c->use;
    if (!gpu_) {
        // SDL reads this hint when a texture is created, so it has to be set first; a copy that
        // already exists keeps the filtering it was made with.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth_ ? "linear" : "nearest");
        gpu_ = SDL_CreateTexture(renderer, c ? c->gpuFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32),
                                 SDL_TEXTUREACCESS_STATIC, w_, h_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        gpuOwner_ = renderer;
        gpuEpoch_ = epoch;
        // A new texture has no pixels of the picture yet, so the upload below must run even if the
        // picture itself has not changed.
        dirty_ = true;
        if (c) {
            c->cardCopyBytes += static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4;
            c->withCardCopy.insert(this);
            gpuListed_ = true;
        }
    }
    if (dirty_) {
        SDL_SetTextureBlendMode(gpu_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        Upload(gpu_, surface_);
        dirty_ = false;
    }
    return gpu_;
}

namespace {

// Entry c is the byte within an output pixel that channel c goes to, counting red, green, blue,
// alpha. In the second table red goes to byte 2 and blue to byte 0.
constexpr int kRgbaOrder[4] = {0, 1, 2, 3};
constexpr int kBgraOrder[4] = {2, 1, 0, 3};

// The window's size within a w by h picture; empty when it lies outside.
RectInt FitWindow(RectInt window, int w, int h) {
    if (window.Empty()) window = {0, 0, w, h};
    // Only the right and bottom edges are clipped: in a picture 100 wide, a window at x 90 and 20
    // wide becomes 10 wide. A negative x or y is refused below, not clipped.
    window.w = std::min(window.w, w - window.x);
    window.h = std::min(window.h, h - window.y);
    if (w <= 0 || h <= 0 || window.x < 0 || window.y < 0 || window.Empty()) return {};
    return window;
}

}  // namespace

std::shared_ptr<Texture> Texture::Resampled(RectInt src, int w, int h, RectInt window) const {
    window = FitWindow(window, w, h);
    if (window.Empty()) return nullptr;
    // The new picture has the window's size, while w and h still set the scale, so a window shows
    // the same pixels as that part of the whole resampled picture.
    auto out = Texture::Create(window.w, window.h, name_ + "@" + std::to_string(w) + "x" + std::to_string(h));
    if (!out) return nullptr;
    out->opaque_ = opaque_;
    ResampleInto(src, w, h, window, static_cast<uint8_t*>(out->surface_->pixels), out->surface_->pitch,
                 kRgbaOrder);
    out->MarkDirty();
    return out;
}

size_t Texture::ResampledBytes() {
    const TextureCopies* c = TextureCopies::Find();
    return c ? c->resampledBytes : 0;
}

size_t Texture::SetResampledBudget(size_t bytes) {
    TextureCopies* c = TextureCopies::Current();
    if (!c) return kResampledBudgetBytes;
    const size_t before = c->resampledBudget;
    // Nothing is dropped here: a smaller budget takes effect when the next kept copy makes room
    // for itself. The former value is returned so that a caller can put it back.
    c->resampledBudget = bytes;
    return before;
}

size_t Texture::ResampledBudget() {
    const TextureCopies* c = TextureCopies::Find();
    return c ? c->resampledBudget : kResampledBudgetBytes;
}

// Callers must erase the entry themselves. With the pointer and the bytes cleared, a second call
// on the same entry frees and subtracts nothing.
void Texture::DropResampled(ResampledCopy& copy) {
    if (copy.gpu && copy.epoch == GpuEpoch()) SDL_DestroyTexture(copy.gpu);
    copy.gpu = nullptr;
    if (TextureCopies* c = TextureCopies::Find())
        c->resampledBytes -= std::min(c->resampledBytes, copy.bytes);
    copy.bytes = 0;
}

void Texture::MakeRoomForResampled(TextureCopies* c, size_t incoming) {
    // Copies of a renderer that is gone hold nothing any more.
    const uint64_t epoch = GpuEpoch();
    // These go first so that their bytes do not push out copies that can still be drawn.
    for (auto it = c->withResampled.begin(); it != c->withResampled.end();) {
        Texture* t = *it;
        std::erase_if(t->resampled_, [epoch](ResampledCopy& r) {
            if (r.epoch == epoch) return false;
            DropResampled(r);
            return true;
        });
        it = t->resampled_.empty() ? c->withResampled.erase(it) : std::next(it);
    }
    // Copies go one at a time, the least recently used of all pictures first. With a budget of
    // 100, 90 held and 30 coming in, they go until at most 70 are held.
    while (c->resampledBytes + incoming > c->resampledBudget) {
        Texture* owner = nullptr;
        size_t index = 0;
        uint64_t oldest = UINT64_MAX;
        for (Texture* t : c->withResampled)
            for (size_t i = 0; i < t->resampled_.size(); ++i)
                if (t->resampled_[i].lastUse < oldest)
                    oldest = t->resampled_[i].lastUse, owner = t, index = i;
        // Nothing is left to drop, so the incoming copy alone is larger than the budget. It is
        // made all the same, and the total then stands above the budget.
        if (!owner) return;
        DropResampled(owner->resampled_[index]);
        owner->resampled_.erase(owner->resampled_.begin() + static_cast<std::ptrdiff_t>(index));
        if (owner->resampled_.empty()) c->withResampled.erase(owner);
    }
}

uint64_t Texture::ResampledUseMark() {
    const TextureCopies* c = TextureCopies::Find();
    return c ? c->use : 0;
}

size_t Texture::DropResampledUnusedSince(uint64_t mark) {
    TextureCopies* c = TextureCopies::Find();
    if (!c) return 0;
    const size_t before = c->resampledBytes;
    for (auto it = c->withResampled.begin(); it != c->withResampled.end();) {
        Texture* t = *it;
        std::erase_if(t->resampled_, [mark](ResampledCopy& r) {
            // A copy used exactly at the mark goes too: with mark 40, one last used at 40 is
            // dropped and one used at 41 stays.
            if (r.lastUse > mark) return false;
            DropResampled(r);
            return true;
        });
        it = t->resampled_.empty() ? c->withResampled.erase(it) : std::next(it);
    }
    return before - std::min(before, c->resampledBytes);
}

size_t Texture::DropCardCopiesUnusedSince(uint64_t mark) {
    TextureCopies* c = TextureCopies::Find();
    if (!c) return 0;
    const size_t before = c->cardCopyBytes;
    for (auto it = c->withCardCopy.begin(); it != c->withCardCopy.end();) {
        // Erasing from the set invalidates only the erased element's iterator, so the loop has to
        // step on before the drop.
        Texture* t = *it++;  // DropCardCopy takes the picture off the list
        if (t->gpuLastUse_ <= mark) t->DropCardCopy();
    }
    return before - std::min(before, c->cardCopyBytes);
}

size_t Texture::CardCopyBytes() {
    const TextureCopies* c = TextureCopies::Find();
    return c ? c->cardCopyBytes : 0;
}

void Texture::BeginDrawnFrame() {
    TextureCopies* c = TextureCopies::Current();
    if (!c) return;
    // The frame that ends: a picture that got a new copy in it lets go of its copies of the same part
    // drawn in the frame before but not in this one.
    // A copy one pixel off a new one stays: a picture moving by fractions of a pixel rounds to
    // either of two sizes (a falling ring's glow, the mover's slices), and would otherwise be
    // resampled again in every frame.
    auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    auto jitter = [&](const ResampledCopy& a, const ResampledCopy& b) {
        return near(a.w, b.w) && near(a.h, b.h) && near(a.window.x, b.window.x) &&
               near(a.window.y, b.window.y) && near(a.window.w, b.window.w) && near(a.window.h, b.window.h);
    };
    for (Texture* t : c->madeThisFrame) {
        // These pointers lead into resampled_, so nothing may be erased from it while they are in
        // use; the indices to drop are gathered first.
        std::vector<const ResampledCopy*> made;
        for (const ResampledCopy& r : t->resampled_)
            if (r.made > c->frameStart) made.push_back(&r);
        std::vector<size_t> drop;
        for (size_t i = 0; i < t->resampled_.size(); ++i) {
            const ResampledCopy& r = t->resampled_[i];
            // Only copies last used in the frame before are considered. With frames begun at marks
            // 10 and 20, those are marks 11 to 19; older copies are left to the budget and to
            // DropResampledUnusedSince.
            if (r.lastUse <= c->lastFrameStart || r.lastUse >= c->frameStart) continue;
            bool samePart = false, oneOff = false;
            for (const ResampledCopy* n : made)
                if (n->src == r.src) samePart = true, oneOff = oneOff || jitter(*n, r);
            if (samePart && !oneOff) drop.push_back(i);
        }
        // Going from the back keeps the remaining indices right: of 1 and 3, erasing 3 first
        // leaves 1 where it was.
        for (size_t k = drop.size(); k-- > 0;) {
            DropResampled(t->resampled_[drop[k]]);
            t->resampled_.erase(t->resampled_.begin() + static_cast<std::ptrdiff_t>(drop[k]));
        }
        if (t->resampled_.empty()) c->withResampled.erase(t);
    }
    c->madeThisFrame.clear();
    c->lastFrameStart = c->frameStart;
    // The frame's start takes a mark of its own, so every copy used in the frame has a higher one,
    // and a start is never 0 once a frame has been told.
    c->frameStart = ++c->use;
}

// Asking makes nothing and takes no mark, so it does not keep a copy from being dropped as unused.
// A copy of older pixels or of another renderer counts as missing.
bool Texture::HasResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h,
                                     RectInt window) const {
    if (src.Empty()) src = {0, 0, w_, h_};
    if (window.Empty()) window = {0, 0, w, h};
    const uint64_t epoch = GpuEpoch();
    for (const ResampledCopy& r : resampled_)
        if (r.src == src && r.w == w && r.h == h && r.window == window)
            return r.version == version_ && r.owner == renderer && r.epoch == epoch && r.gpu;
    return false;
}

void Texture::DropPassingCopy() {
    TextureCopies* c = TextureCopies::Find();
    if (!c) return;
    // The renderer queues its drawing: letting go of a texture it still has to draw draws it first.
    if (c->passing.gpu && c->passing.epoch == GpuEpoch()) SDL_DestroyTexture(c->passing.gpu);
    c->passing = {};
}

bool Texture::SetKeepNewResampledCopies(bool keep) {
    TextureCopies* c = TextureCopies::Current();
    if (!c) return true;
    const bool before = c->keepNew;
    c->keepNew = keep;
    // From here on new copies are kept in their picture's list, so the last one made for a single
    // drawing is let go.
    if (keep) DropPassingCopy();
    return before;
}

SDL_Texture* Texture::ResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h, RectInt window) {
    // Without a Runtime the copy is the picture's own, counted nowhere (it goes with the picture).
    std::optional<TextureCopies> alone;
    TextureCopies* c = TextureCopies::Current();
    if (!c) c = &alone.emplace();
    ++c->use;
    // While new copies are not kept, a returned texture lasts only until the next call here, for
    // whichever picture that is; the caller must draw it before asking for another.
    if (c->passing.gpu) DropPassingCopy();
    if (src.Empty()) src = {0, 0, w_, h_};
    if (window.Empty()) window = {0, 0, w, h};
    const uint64_t epoch = GpuEpoch();
    for (auto it = resampled_.begin(); it != resampled_.end(); ++it) {
        if (it->src == src && it->w == w && it->h == h && it->window == window) {
            if (it->version == version_ && it->owner == renderer && it->epoch == epoch && it->gpu) {
                it->lastUse = c->use;
                return it->gpu;
            }
            // The entry matches in place and size but is out of date, so it is replaced. Erasing
            // invalidates the iterator, which is why the loop ends here.
            DropResampled(*it);
            resampled_.erase(it);
            if (resampled_.empty()) c->withResampled.erase(this);
            break;
        }
    }
    window = FitWindow(window, w, h);
    if (window.Empty()) return nullptr;
    const size_t bytes = static_cast<size_t>(window.w) * static_cast<size_t>(window.h) * 4;
    // Room is made before the new texture exists, so old and new need not fit on the card
    // together. This can free textures returned earlier, also those of other pictures. A copy that
    // is not kept leaves the budget alone.
    if (c->keepNew) MakeRoomForResampled(c, bytes);
    // Resampled straight into the card's own pixels when they are in a byte order we write; no
    // copy of the picture is kept anywhere else.
    const int* order = c->gpuFormat == SDL_PIXELFORMAT_RGBA32   ? kRgbaOrder
                       : c->gpuFormat == SDL_PIXELFORMAT_BGRA32 ? kBgraOrder
                                                                : nullptr;
    // SDL locks only streaming textures, so that access is chosen when the pixels can be written
    // directly; otherwise the texture is filled through Upload.
    SDL_Texture* gpu =
        SDL_CreateTexture(renderer, c->gpuFormat,
                          order ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, window.w, window.h);
    if (!gpu) return nullptr;
    SDL_SetTextureBlendMode(gpu, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    void* pixels = nullptr;
    int pitch = 0;
    if (order && SDL_LockTexture(gpu, nullptr, &pixels, &pitch) == 0) {
        ResampleInto(src, w, h, window, static_cast<uint8_t*>(pixels), pitch, order);
        SDL_UnlockTexture(gpu);
    } else {
        // Also reached when locking fails: the resampling then goes into a temporary RGBA picture,
        // which Upload converts to the texture's format if it differs.
        auto copy = Resampled(src, w, h, window);
        if (!copy) {
            SDL_DestroyTexture(gpu);
            return nullptr;
        }
        Upload(gpu, copy->surface_);
    }
    if (!c->keepNew) {
        c->passing = {this, gpu, epoch};
        return gpu;
    }
    constexpr size_t kMaxCopies = 24;
    // A picture holding 24 copies gives up its least recently used one for the new one, even when
    // the budget has room. This also bounds the search at the top.
    if (resampled_.size() >= kMaxCopies) {
        auto oldest = std::min_element(resampled_.begin(), resampled_.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        DropResampled(*oldest);
        resampled_.erase(oldest);
    }
    // Both marks start out the same; a later hit moves only lastUse, so BeginDrawnFrame can still
    // tell in which frame the copy was made.
    resampled_.push_back({src, w, h, window, bytes, version_, c->use, c->use, gpu, renderer, epoch});
    // The picture is listed once a frame, however many copies it makes. Before the first
    // BeginDrawnFrame it is not listed at all.
    if (c->frameStart != 0 && newCopyFrame_ != c->frameStart) {
        newCopyFrame_ = c->frameStart;
        c->madeThisFrame.push_back(this);
    }
    c->resampledBytes += bytes;
    c->withResampled.insert(this);
    return gpu;
}

void Texture::SetGpuFormat(uint32_t sdlPixelFormat) {
    // Copies that already exist keep the format they were made in; only those made from now on use
    // the new one.
    if (TextureCopies* c = TextureCopies::Current()) c->gpuFormat = sdlPixelFormat;
}

namespace {
// Counts the renderers that went: a copy made under another count belongs to one that is gone.
std::atomic<uint64_t>& Epoch() {
    static std::atomic<uint64_t> epoch{1};
    return epoch;
}
}  // namespace

void Texture::ForgetGpuCopies() {
    // One step outdates every existing copy without visiting the pictures. Each is forgotten, not
    // destroyed, when it is next met, and its bytes stay counted until then.
    Epoch().fetch_add(1);
}

uint64_t GpuEpoch() {
    return Epoch().load();
}

TextureCopies* TextureCopies::Current() {
    return Subsystems::Current<TextureCopies>();
}

TextureCopies* TextureCopies::Find() {
    return Subsystems::Find<TextureCopies>();
}

void TextureCopies::Shutdown() {
    // Every picture lets go of its copies now: one that outlives the Runtime holds none.
    for (std::unordered_set<Texture*>* listed : {&withResampled, &withCardCopy})
        while (!listed->empty()) {
            // The first element is fetched anew each round because LetGoOfCopies may itself take
            // the picture off both lists. The erase after it ends the loop even when Find no
            // longer gives these counts.
            Texture* t = *listed->begin();
            t->LetGoOfCopies();
            listed->erase(t);
        }
    // A later Runtime counts its marks from 0 again, so an old mark left here could equal one of
    // its frame starts and keep the picture off its list.
    for (Texture* t : madeThisFrame) t->newCopyFrame_ = 0;
    madeThisFrame.clear();
    if (passing.gpu && passing.epoch == GpuEpoch()) SDL_DestroyTexture(passing.gpu);
    passing = {};
}

}  // namespace engine
