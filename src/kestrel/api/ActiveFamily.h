#pragma once
// The family the facades create their implementations from: the installed one, or the Dummy
// family when none is installed.

#include "kestrel/common/ServiceFamily.h"

namespace Quillon::Kestrel::Api {

Common::IServiceFamily& ActiveFamily();

}  // namespace Quillon::Kestrel::Api
