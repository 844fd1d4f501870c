// The keyboard tutorial player.
#include "shell/tutorial.h"

#include <cstdio>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace shell {

namespace {
// Plays a keyboard lesson from a numbered file, a little with each call of Step. Step first checks
// for an awaited window title, opens the file if that is still to be done, and then sends one
// queued key or reads the next line. Act turns that line into queued keys, a title to wait for or
// a page to show. No line is read while keys remain, which keeps the lesson in the file's order.
// Step returns false once the lesson has ended.
struct NamedKey {
  const char* name;
  uint8_t vk;
};
constexpr NamedKey kNamedKeys[] = {{"space", 32}, {"down", 40}, {"up", 38},  {"left", 37},
                                   {"right", 39}, {"esc", 27},  {"ret", 13}, {"tab", 9}};
}  // namespace

std::vector<TutorKey> ParseTutorKeys(const std::string& line) {
  std::vector<TutorKey> keys;
  uint8_t mods = 0;
  // Modifiers gather until the next key and are then cleared, even when the full queue drops that
  // key: "^@x" gives one X with Ctrl and Alt.
  auto push = [&](uint8_t vk, uint8_t extra) {
    if (keys.size() < size_t(CTutorial::kMaxKeys)) keys.push_back({vk, uint8_t(mods | extra)});
    mods = 0;
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    switch (c) {
      case '^': mods |= kTutorCtrl; continue;
      case '@': mods |= kTutorAlt; continue;
      case '#': mods |= kTutorShift; continue;
      case '!': push(27, 0); continue;
      case '~': push(13, 0); continue;
      case '+': push(0x6B, 0); continue;
      case '-': push(0x6D, 0); continue;
      case '/': push(0x6F, 0); continue;
      case '&': push('7', kTutorShift); continue;
      case '(': push('9', kTutorShift); continue;
      case ')': push('0', kTutorShift); continue;
      case '$': {
        // This sign becomes two keys. The first push clears the modifiers, so they are saved and
        // put back for the second, which gets Shift as well.
        uint8_t m = mods;
        push(0x24, 0);
        mods = m;
        push(0x23, kTutorShift);
        continue;
      }
      // A pause takes a place in the queue, and Step spends a call on it without sending a key.
      case '|': push(0, kTutorPause); continue;
      case '{': {
        size_t close = line.find('}', i + 1);
        std::string name = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        uint8_t vk = 0;
        for (const NamedKey& k : kNamedKeys)
          if (core::EqualNoCase(name, k.name)) vk = k.vk;
        push(vk, 0);
        // The loop's own increment then steps past the brace. Without a closing brace the rest of
        // the line was the name, and parsing ends.
        i = close == std::string::npos ? line.size() : close;
        continue;
      }
      default: break;
    }
    // Both cases send the capital's code, and Shift alone tells them apart: "a" is A without it,
    // "A" is A with it.
    if (c >= 'a' && c <= 'z') push(uint8_t(c - 'a' + 'A'), 0);
    else if (c >= 'A' && c <= 'Z') push(uint8_t(c), kTutorShift);
    else push(uint8_t(c), 0);
  }
  return keys;
}

void CTutorial::Start(const std::string& programFolder, int number) {
  char name[16];
  // A number outside 0 to 99 becomes 0, so the name always has two digits and fits the buffer. The
  // file itself is opened later, by Step.
  snprintf(name, sizeof name, "tute%02d.dat", number < 0 || number > 99 ? 0 : number);
  path_ = plat::JoinPath(programFolder, name);
  running_ = true;
  started_ = false;
}

void CTutorial::Stop() {
  running_ = false;
  started_ = false;
  file_ = plat::File();
  keys_.clear();
  next_ = 0;
  waitTitle_.clear();
}

bool CTutorial::ReadLine(std::string& line) {
  uint8_t head[4];
  if (file_.ReadAt(head, 4, pos_) != 4) return false;
  int32_t n = plat::GetI32(head, 0);
  // The length is checked before memory is set aside for it, so a damaged record ends the lesson
  // like the end of the file.
  if (n < 0 || n > kMaxRecord) return false;
  line.assign(size_t(n), '\0');
  if (n > 0 && file_.ReadAt(line.data(), size_t(n), pos_ + 4) != size_t(n)) return false;
  // The position moves only after a whole record was read: 10 bytes of text advance it by 14.
  pos_ += 4 + n;
  // Must come before the newline test and before Act looks at the first character, as both need
  // the converted text.
  core::ScrambleStr(line);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return true;
}

bool CTutorial::Step() {
  if (!running_) return false;
  // 1. Waiting for a window.
  if (!waitTitle_.empty()) {
    std::string found = activeTitle ? activeTitle().substr(0, 199) : std::string();
    if (found == waitTitle_) {
      waitTitle_.clear();
    } else {
      if (++waitTicks_ <= kMaxWaitTicks) return true;
      // Stop clears waitTitle_, so the message needs a copy. Stopping first also means that a Step
      // called while the message is open returns at once.
      std::string expected = waitTitle_;
      Stop();
      core::MsgBoxIdWarn(1391, expected, found);
      return false;
    }
  }
  // 2. The start.
  if (!started_) {
    if (goExclusive && !goExclusive()) {
      Stop();
      core::MsgBoxIdWarn(57659);
      return false;
    }
    file_ = plat::OpenFile(path_, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
    if (!file_.IsOpen()) {
      std::string path = path_;
      Stop();
      core::MsgBoxIdWarn(1282, path);
      return false;
    }
    started_ = true;
    pos_ = 0;
    keys_.clear();
    next_ = 0;
    waitTicks_ = 0;
  }
  // 3. Keys left in the queue: one per tick.
  if (next_ < keys_.size()) {
    const TutorKey& k = keys_[next_++];
    if (!(k.mods & kTutorPause) && sendKey) sendKey(k);
    return true;
  }
  // 4. The next line.
  std::string line;
  if (!ReadLine(line)) {
    Stop();
    return false;
  }
  return Act(line);
}

bool CTutorial::Act(const std::string& line) {
  // An empty line is skipped, and line[0] below needs at least one character.
  if (line.empty()) return true;
  switch (line[0]) {
    case '=':
      keys_ = ParseTutorKeys(line.substr(1));
      next_ = 0;
      return true;
    case '?':
      waitTitle_ = line.substr(1);
      waitTicks_ = 0;
      return true;
    case '.':
    case '[': {
      TutorPage page;
      if (line[0] == '.') {
        page.title = "Continue...";
        page.placement = ".";
      } else {
        page.placement = line.substr(1);
        std::string l;
        // The whole page is read within one step, up to a line starting with ']'. If the file ends
        // first, the page is shown with what was read.
        while (ReadLine(l) && (l.empty() || l[0] != ']')) {
          if (!l.empty() && l[0] == '|') page.title = l.substr(1, kMaxTitle);
          else if (!l.empty() && l[0] == '@') page.bitmap = l.substr(1, kMaxTitle);
          else if (page.text.size() + l.size() + 1 <= kMaxPageText) page.text += l + "\n";
        }
      }
      // A page answered with false ends the lesson; with no showPage set, the lesson goes on.
      if (showPage && !showPage(page)) {
        Stop();
        return false;
      }
      return true;
    }
    default: return true;  // '>' and anything else
  }
}

}  // namespace shell
