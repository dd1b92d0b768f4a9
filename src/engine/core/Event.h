#pragma once
// An event with handlers: subscribe returns an id that unsubscribes. Handlers may subscribe or
// unsubscribe while the event is being raised; the change applies from the next raise. (A raise
// shares the list; a change during one copies it, so raising copies nothing.)

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        const int id = nextId_++;
        Own().emplace_back(id, std::move(handler));
        return id;
    }

    void Unsubscribe(int id) {
        if (!handlers_) return;
        std::erase_if(Own(), [id](const auto& entry) { return entry.first == id; });
    }

    void Invoke(Args... args) const {
        if (!handlers_) return;
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const auto& [id, handler] : *snapshot) handler(args...);
    }

    bool Empty() const { return !handlers_ || handlers_->empty(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

  private:
    using List = std::vector<std::pair<int, Handler>>;

    // The list to change: a copy when a raise is walking the current one.
    List& Own() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);
        }
        return *handlers_;
    }

    int nextId_ = 1;
    std::shared_ptr<List> handlers_;
};

}  // namespace engine
