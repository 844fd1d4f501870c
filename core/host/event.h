// Events: lists of listeners that any part joins (the company opened, a
// change section ended, a voucher added). Listen returns a handle whose end
// takes the listener out again, so no owner resets anything by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/host/seam.h"

namespace core {

// The handle of one listener (or of a seam's filling): its end, or Reset,
// undoes what it stands for. Moved, not copied.
class Listening {
 public:
  Listening() = default;
  explicit Listening(std::function<void()> leave) : leave_(std::move(leave)) {}
  Listening(Listening&& other) noexcept : leave_(std::exchange(other.leave_, nullptr)) {}
  Listening& operator=(Listening&& other) noexcept {
    if (this != &other) {
      Reset();
      leave_ = std::exchange(other.leave_, nullptr);
    }
    return *this;
  }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  ~Listening() { Reset(); }
  void Reset() {
    if (leave_) std::exchange(leave_, nullptr)();
  }

 private:
  std::function<void()> leave_;
};

template <class F>
class Event;

// `R` void: every listener runs, in the order they joined. `R` int: a
// question each listener may refuse with 0; the first refusal ends the
// round and is the answer, else the answer is 1.
//
// Assigning a listener (as a single hook is assigned) replaces every
// listener; the assigned one takes their places, so it leaves when any
// handle of the ones it replaced ends. Assigning null removes them all.
template <class R, class... Args>
class Event<R(Args...)> : public SeamEntry {
  static_assert(std::is_void_v<R> || std::is_same_v<R, int>, "a notice or a question that may be refused");

 public:
  using Listener = std::function<R(Args...)>;

  explicit Event(const char* name) : SeamEntry(name) {}
  // A copy holds the same listeners as they are now.
  Event(const Event& other) : SeamEntry(), list_(std::make_shared<List>(*other.list_)) {}
  Event& operator=(const Event& other) {
    if (this != &other) list_->entries = other.list_->entries;
    return *this;
  }
  template <class G, class = std::enable_if_t<!std::is_base_of_v<Event, std::decay_t<G>> &&
                                              std::is_constructible_v<Listener, G>>>
  Event& operator=(G&& listener) {
    Replace(Listener(std::forward<G>(listener)));
    return *this;
  }

  [[nodiscard]] Listening Listen(Listener listener) {
    const uint64_t place = NextPlace();
    list_->entries.push_back({{place}, std::make_shared<Listener>(std::move(listener))});
    return Listening([weak = std::weak_ptr<List>(list_), place] {
      if (auto list = weak.lock()) Leave(*list, place);
    });
  }

  explicit operator bool() const { return !list_->entries.empty(); }
  bool Filled() const override { return !list_->entries.empty(); }
  int Joined() const override { return static_cast<int>(list_->entries.size()); }

  // Listeners that join or leave during a round take effect in the next.
  R operator()(Args... args) const {
    std::vector<std::shared_ptr<Listener>> round;
    round.reserve(list_->entries.size());
    for (const Entry& e : list_->entries) round.push_back(e.listener);
    if constexpr (std::is_void_v<R>) {
      for (const auto& l : round) (*l)(args...);
    } else {
      for (const auto& l : round)
        if (!(*l)(args...)) return 0;
      return 1;
    }
  }

 private:
  struct Entry {
    std::vector<uint64_t> places;  // the handles whose end removes it
    std::shared_ptr<Listener> listener;
  };
  struct List {
    std::vector<Entry> entries;
  };

  static uint64_t NextPlace() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  static void Leave(List& list, uint64_t place) {
    std::erase_if(list.entries, [place](const Entry& e) {
      for (uint64_t p : e.places)
        if (p == place) return true;
      return false;
    });
  }
  void Replace(Listener listener) {
    std::vector<uint64_t> places;
    for (const Entry& e : list_->entries) places.insert(places.end(), e.places.begin(), e.places.end());
    list_->entries.clear();
    if (listener) list_->entries.push_back({std::move(places), std::make_shared<Listener>(std::move(listener))});
  }

  std::shared_ptr<List> list_ = std::make_shared<List>();
};

// An ordered list of entries (hooks, checks) that its owner calls its own
// way; Add returns the handle whose end takes the entry out again.
template <class H>
class HookList : public SeamEntry {
 public:
  // Registered under `name` as an event is: the join test counts its entries.
  explicit HookList(const char* name) : SeamEntry(name) {}
  bool Filled() const override { return !list_->empty(); }
  int Joined() const override { return int(list_->size()); }
  [[nodiscard]] Listening Add(H hook) {
    const uint64_t id = next_++;
    list_->push_back({id, std::move(hook)});
    return Listening([weak = std::weak_ptr<List>(list_), id] {
      if (auto list = weak.lock()) std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
    });
  }
  void Clear() { list_->clear(); }
  // The entries as they are now (an entry may add or leave while they run).
  std::vector<H> Entries() const {
    std::vector<H> out;
    out.reserve(list_->size());
    for (const Entry& e : *list_) out.push_back(e.hook);
    return out;
  }

 private:
  struct Entry {
    uint64_t id;
    H hook;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<List> list_ = std::make_shared<List>();
  uint64_t next_ = 1;
};

// What one owner joined (listeners, seam fillings): undone in the reverse
// order with the owner, or by Reset.
class Joins {
 public:
  Joins() = default;
  Joins(const Joins&) = delete;
  Joins& operator=(const Joins&) = delete;
  ~Joins() { Reset(); }

  void Hold(Listening handle) { held_.push_back(std::move(handle)); }
  template <class F, class G>
  void Listen(Event<F>& event, G&& listener) {
    Hold(event.Listen(std::forward<G>(listener)));
  }
  // Fills a seam of a program-wide object; the end empties it again. A
  // seam another part filled is refused (SeamTaken), naming it.
  template <class F, class G>
  void Fill(Seam<F>& seam, G&& filler) {
    if (seam.Filled()) throw SeamTaken(seam.Name());
    seam = std::forward<G>(filler);
    Hold(Listening([&seam] { seam = nullptr; }));
  }
  // Installs an interface in a seam of a program-wide object; the end
  // takes it out again.
  template <class T>
  void Install(InterfaceSeam<T>& seam, T* object) {
    if (seam.Filled()) throw SeamTaken(seam.Name());
    seam.Set(object);
    Hold(Listening([&seam] { seam.Set(nullptr); }));
  }
  void Reset() {
    while (!held_.empty()) held_.pop_back();
  }

 private:
  std::vector<Listening> held_;
};

}  // namespace core
