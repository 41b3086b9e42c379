#pragma once
// A minimal multi-listener notification for the window models: the Qt windows and norv-cli replay
// both follow the same model.
#include <functional>
#include <map>

namespace cmd {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(const Args&...)>;
  int connect(Fn f) {
    int id = next_++;
    listeners_[id] = std::move(f);
    return id;
  }
  void disconnect(int id) { listeners_.erase(id); }
  void operator()(const Args&... a) const {
    auto copy = listeners_;  // a listener may disconnect while it runs
    for (auto& [id, f] : copy)
      if (f) f(a...);
  }

 private:
  std::map<int, Fn> listeners_;
  int next_ = 1;
};

}  // namespace cmd
