/*
 * Picks the installed service family on each call, falling back to one shared dummy built when
 * first needed.
 */
#include "kestrel/api/ActiveFamily.h"

#include "kestrel/dummy/DummyFamily.h"

namespace Quillon::Kestrel::Api {

Common::IServiceFamily& ActiveFamily() {
    if (Common::IServiceFamily* installed = Common::ServiceFamily::Installed()) return *installed;
    static Dummy::DummyFamily dummy;
    return dummy;
}

}  // namespace Quillon::Kestrel::Api
