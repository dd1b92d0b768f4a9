/*
 * Keeps the one installed family in a function-local static, created on first use and owned here
 * until replaced.
 */
#include "kestrel/common/ServiceFamily.h"

namespace Quillon::Kestrel::Common {
namespace {

std::unique_ptr<IServiceFamily>& Slot() {
    static std::unique_ptr<IServiceFamily> family;
    return family;
}

}  // namespace

IServiceFamily* ServiceFamily::Installed() {
    return Slot().get();
}

void ServiceFamily::Install(std::unique_ptr<IServiceFamily> family) {
    Slot() = std::move(family);
}

}  // namespace Quillon::Kestrel::Common
