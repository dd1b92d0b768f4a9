#pragma once
// Operations a script may call by name ("call MainMenuUICanvas.OnClickEasy"): each game class
// registers the operations a player reaches through a button or key. A call goes to the first
// live component of that class, active ones before inactive ones.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

class Automation {
  public:
    // Returns false and sets `error` when the class, the operation or a live component is missing.
    using Invoker = std::function<bool(std::optional<int> argument, std::string& error)>;

    static void RegisterInvoker(const std::string& className, const std::string& operation, Invoker invoker);

    template <class T, class R>
    static void Register(const std::string& className, const std::string& operation, R (T::*method)()) {
        RegisterInvoker(className, operation, [className, method](std::optional<int>, std::string& error) {
            T* target = FindLive<T>();
            if (!target) {
                error = "no live " + className;
                return false;
            }
            (target->*method)();
            return true;
        });
    }

    template <class T, class R, class A>
    requires std::is_convertible_v<int, A>
    static void Register(const std::string& className, const std::string& operation, R (T::*method)(A)) {
        RegisterInvoker(className, operation,
                        [className, operation, method](std::optional<int> arg, std::string& error) {
                            if (!arg) {
                                error = className + "." + operation + " needs a whole-number argument";
                                return false;
                            }
                            T* target = FindLive<T>();
                            if (!target) {
                                error = "no live " + className;
                                return false;
                            }
                            (target->*method)(static_cast<A>(*arg));
                            return true;
                        });
    }

    static bool Call(const std::string& className, const std::string& operation, std::optional<int> argument,
                     std::string& error);
    static bool Has(const std::string& className, const std::string& operation);
    static void Clear();

    template <class T>
    static T* FindLive() {
        if (T* active = FindObjectOfType<T>()) return active;
        return FindObjectOfType<T>(true);
    }

  private:
    static std::map<std::string, Invoker>& Table();
};

}  // namespace engine
