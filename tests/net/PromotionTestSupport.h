#pragma once
// Pieces shared by the promotion tests: a stand-in host for the promotion tool's pictures, a
// picture view that records what it was given, and the button's services wired to them.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "kestrel/api/PromotionPictures.h"
#include "kestrel/util/PromotionButton.h"

namespace torello::test {

// Hosts the pictures the way the promotion tool does: as a member of a component.
class PicturesHost : public engine::Component {
public:
    std::unique_ptr<Quillon::Kestrel::Api::PromotionPictures> pictures;

protected:
    void Awake() override { pictures = std::make_unique<Quillon::Kestrel::Api::PromotionPictures>(*this); }
};

class RecordingView : public Quillon::Kestrel::Util::PromotionImageView {
public:
    std::vector<Quillon::Kestrel::Util::PicturePtr> shown;
    void SetPicture(Quillon::Kestrel::Util::PicturePtr picture) override { shown.push_back(std::move(picture)); }
};

// Puts the button's services back as they were when it goes.
class ServicesScope {
public:
    ServicesScope() : saved_(Quillon::Kestrel::Util::PromotionButton::services()) {}
    ~ServicesScope() { Quillon::Kestrel::Util::PromotionButton::services() = saved_; }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Quillon::Kestrel::Util::PromotionButton::Services saved_;
};

}  // namespace torello::test
