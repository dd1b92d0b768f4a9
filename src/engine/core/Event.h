#pragma once
// An event with handlers: subscribe returns an id that unsubscribes. Handlers may subscribe or
// unsubscribe while the event is being raised; the change applies from the next raise.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        const int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }

    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }

    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [id, handler] : snapshot) handler(args...);
    }

    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    int nextId_ = 1;
    std::vector<std::pair<int, Handler>> handlers_;
};

}  // namespace engine
