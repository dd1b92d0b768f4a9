#pragma once
// Work that runs beside the frame loop without being waited for (a picture decoded while the game
// goes on) runs on a thread the Runtime owns: nothing is ever detached. A finished thread is joined
// when the next one starts; the Runtime joins the rest when it goes, after its scenes, so no such
// thread is left running at exit and none outlives the Runtime whose state it may still touch.
//
//   engine::Workers::Start([state] { state->result = Decode(); state->ready = true; });
//
// The work owns what it uses (a shared state, copies): the game may give up on it and go on.

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Subsystems.h"

namespace engine {

class Workers : public Subsystem {
  public:
    // Runs `work` on a thread of the current Runtime's; at once on the caller without threads (the
    // browser) or without a Runtime.
    static void Start(std::function<void()> work);

    // Threads started and not joined yet.
    size_t Running() const;

    void Shutdown() override;
    ~Workers() override;

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> done;  // set by the thread under mutex_ when its work is over
    };
    void Launch(std::function<void()> work);
    void JoinFinished();
    void JoinAll();

    mutable std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace engine
