// Seams: the single-filler hooks through which a lower folder reaches a
// higher one. A declared seam enters a registry for as long as it lives, so
// the program's join test walks every seam of every program-wide object and
// names the ones nothing filled; a seam added without a join fails there.
#pragma once

#include <functional>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// A second filler offered to a seam that has one: a program fills each
// seam once, so two parts claiming it is a fault of the join, named here.
class SeamTaken : public std::logic_error {
 public:
  explicit SeamTaken(const char* name);
};

// The registered part of a seam: its name and whether it is filled.
class SeamEntry {
 public:
  const char* Name() const { return name_; }
  virtual bool Filled() const = 0;
  // How many parts joined it: one for a filled seam, the listeners of an event.
  virtual int Joined() const { return Filled() ? 1 : 0; }

 protected:
  // A declaration: registered under `name` until its end.
  explicit SeamEntry(const char* name);
  // A copy is a value (a saved filler, a lambda's capture), not a declaration.
  SeamEntry() = default;
  SeamEntry(const SeamEntry&) : SeamEntry() {}
  SeamEntry& operator=(const SeamEntry&) { return *this; }
  ~SeamEntry();

 private:
  const char* name_ = nullptr;
};

// A seam with the call signature `F`: used as the std::function it is
// (assigned, tested, called), declared with its name, e.g.
//   core::Seam<void()> refreshUi{"Company.refreshUi"};
template <class F>
class Seam : public std::function<F>, public SeamEntry {
  using Function = std::function<F>;

 public:
  explicit Seam(const char* name) : SeamEntry(name) {}
  Seam(const Seam& other) : Function(static_cast<const Function&>(other)), SeamEntry() {}
  // Assigning a seam or a function takes its filler (never wraps it: an
  // empty one leaves this seam empty).
  Seam& operator=(const Seam& other) { return *this = static_cast<const Function&>(other); }
  Seam& operator=(const Function& filler) {
    Function::operator=(filler);
    return *this;
  }
  Seam& operator=(std::nullptr_t) {
    Function::operator=(nullptr);
    return *this;
  }
  template <class G, class = std::enable_if_t<!std::is_base_of_v<Function, std::decay_t<G>> &&
                                              std::is_constructible_v<Function, G>>>
  Seam& operator=(G&& filler) {
    Function::operator=(std::forward<G>(filler));
    return *this;
  }
  bool Filled() const override { return static_cast<bool>(static_cast<const Function&>(*this)); }
};

// A seam that is an interface the program installs and keeps alive while
// it is installed (null: none). Installing another over an installed one is
// refused (SeamTaken): it is taken out first.
template <class T>
class InterfaceSeam : public SeamEntry {
 public:
  explicit InterfaceSeam(const char* name) : SeamEntry(name) {}
  void Set(T* p) {
    if (p && p_ && p != p_) throw SeamTaken(Name());
    p_ = p;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool Filled() const override { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A registered seam as the registry saw it.
struct SeamState {
  std::string name;
  bool filled = false;
  int joined = 0;
};
// Every seam declared and alive now, in the order they were declared.
std::vector<SeamState> LiveSeams();

}  // namespace core
