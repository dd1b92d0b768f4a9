#pragma once
// A service the game reaches through a static accessor (its sounds, its pictures, the
// rewarded-video service, the game's roots) is installed by whoever owns it, for as long as they
// hold it. The accessor hands out the one installed now and never makes one; with none installed,
// or a second installed over the first, the program stops with a message (both are a start-up
// order gone wrong, never something to recover from).
//
//   engine::Slot<Sounds>::Require("Sounds::Instance(): none installed");   // the one installed now
//   engine::Installation<Sounds> sounds;   // makes a Sounds and installs it while it lives
//
// A type kept by an Installation names itself for the messages: `static constexpr const char*
// kInstalledName = "Sounds";`.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Logs the message, prints it to stderr and stops the program.
[[noreturn]] void FailInstallation(const std::string& message);

// Where the one installed T is found.
template <class T>
class Slot {
  public:
    static T* Current() { return current_; }
    // The installed one; stops the program with `missing` when there is none.
    static T& Require(const std::string& missing) {
        if (!current_) FailInstallation(missing);
        return *current_;
    }
    // Installs `value`; stops the program with `twice` when one is installed already.
    static void Install(T& value, const std::string& twice) {
        if (current_) FailInstallation(twice);
        current_ = &value;
    }
    // Takes `value` out again (nothing when another is installed).
    static void Remove(const T& value) {
        if (current_ == &value) current_ = nullptr;
    }

  private:
    inline static T* current_ = nullptr;
};

// Makes a T and installs it in Slot<T> for as long as it lives. One at a time.
template <class T>
class Installation {
  public:
    template <class... Args>
    explicit Installation(Args&&... args) : value_(new T(std::forward<Args>(args)...)) {
        Slot<T>::Install(*value_, std::string(std::remove_cv_t<T>::kInstalledName) +
                                      "::Installation: one is already installed; a second was made");
    }
    ~Installation() { Slot<T>::Remove(*value_); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    T& get() const { return *value_; }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace engine
