/*
 * Maps "Class.Operation" keys to invokers in one process-wide table: registration fills it, and a
 * call finds the joined key and hands the argument and error string to the stored invoker, whose
 * result it returns.
 */
#include "engine/app/Automation.h"

namespace engine {

std::map<std::string, Automation::Invoker>& Automation::Table() {
    // Built on first use, so a static initializer elsewhere can register before main.
    static std::map<std::string, Invoker> table;
    return table;
}

void Automation::RegisterInvoker(const std::string& className, const std::string& operation,
                                 Invoker invoker) {
    // Registering the same pair again replaces the earlier invoker.
    Table()[className + "." + operation] = std::move(invoker);
}

bool Automation::Has(const std::string& className, const std::string& operation) {
    return Table().count(className + "." + operation) > 0;
}

bool Automation::Call(const std::string& className, const std::string& operation, std::optional<int> argument,
                      std::string& error) {
    auto it = Table().find(className + "." + operation);
    if (it == Table().end()) {
        error = "unknown operation " + className + "." + operation;
        return false;
    }
    return it->second(argument, error);
}

void Automation::Clear() {
    Table().clear();
}

}  // namespace engine
