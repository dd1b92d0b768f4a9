#pragma once
// A one-slot mailbox for an event raised on a foreign thread (the advertising SDK's). Handle may be
// called from any thread and only records the event; CheckRoutine, a routine on the main thread,
// delivers it. A second event before delivery replaces the first. Mailboxes are listed by weak
// reference, so a forgotten one costs a list entry until the next pass.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Routine.h"

namespace Quillon::Kestrel::Util {

// Base of the arguments of a foreign event.
struct EventArgs {
    virtual ~EventArgs() = default;
};

template <class T>
class ThreadCallback {
  public:
    using Sender = const void*;
    using Handler = std::function<void(Sender, std::shared_ptr<EventArgs>)>;

    // Makes a mailbox and lists it for the delivery routine.
    static std::shared_ptr<ThreadCallback> Create(Handler handler) {
        auto callback = std::shared_ptr<ThreadCallback>(new ThreadCallback(std::move(handler)));
        List().push_back(callback);
        return callback;
    }

    // Any thread.
    void Handle(Sender sender, std::shared_ptr<EventArgs> args) {
        std::lock_guard lock(mutex_);
        sender_ = sender;
        args_ = std::move(args);
    }

    // Main thread only.
    void Check() {
        Sender sender = nullptr;
        std::shared_ptr<EventArgs> args;
        {
            std::lock_guard lock(mutex_);
            if (!sender_) return;
            sender = sender_;
            args = std::move(args_);
            sender_ = nullptr;
            args_.reset();
        }
        if (handler_) handler_(sender, std::move(args));
    }

    // The delivery routine: every `waitTime` real seconds, checks every live mailbox of this type.
    static engine::Routine CheckRoutine(float waitTime) {
        for (;;) {
            auto& list = List();
            for (size_t i = 0; i < list.size(); ++i) {
                if (auto callback = list[i].lock()) callback->Check();
            }
            std::erase_if(list, [](const auto& weak) { return weak.expired(); });
            co_await engine::WaitRealSeconds{waitTime};
        }
    }

    static size_t ListedCount() { return List().size(); }

  private:
    explicit ThreadCallback(Handler handler) : handler_(std::move(handler)) {}

    static std::vector<std::weak_ptr<ThreadCallback>>& List() {
        static std::vector<std::weak_ptr<ThreadCallback>> list;
        return list;
    }

    Handler handler_;
    std::mutex mutex_;
    Sender sender_ = nullptr;
    std::shared_ptr<EventArgs> args_;
};

}  // namespace Quillon::Kestrel::Util
