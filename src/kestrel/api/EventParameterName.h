#pragma once
// Analytics parameter names that both analytics services know.

namespace Quillon::Kestrel::Api {

struct EventParameterName {
    static constexpr const char* ContentID = "fb_content_id";
    static constexpr const char* ContentType = "fb_content_type";
    static constexpr const char* Description = "fb_description";
    static constexpr const char* Level = "fb_level";
};

}  // namespace Quillon::Kestrel::Api
