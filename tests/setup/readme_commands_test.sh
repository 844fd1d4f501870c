#!/usr/bin/env bash
# Runs the README's two set-up commands as on a fresh Debian 12 where `make`
# is not installed, once as root and once as a user with sudo. Package
# installs, cmake, ctest and the program are stand-ins that log what they are
# asked; cmake refuses to work while `make` is not on PATH, as its Makefile
# generator does. Usage: readme_commands_test.sh <source folder>
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The README's commands: the indented lines of the set-up section.
mapfile -t commands < <(sed -n '/^## Set-up/,/^## /p' "$src/README.md" | grep '^    ' | sed 's/^    //')
[ ${#commands[@]} -eq 2 ] || fail "the README gives ${#commands[@]} set-up commands, not 2"

stand_in() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }

run_case() {  # $1 = user id the commands run as
  rm -rf "$work/bin" "$work/src" "$work/installed" "$work/log"
  mkdir -p "$work/bin" "$work/src/tools" "$work/installed"
  : >"$work/log"
  cp "$src/README.md" "$src/build.sh" "$work/src/"
  cp "$src/tools/install-deps.sh" "$work/src/tools/"
  # Only the basic tools of a fresh system are on PATH: no make.
  for t in bash env cat grep sed dirname mkdir touch rm ln chmod nproc; do ln -s "$(command -v $t)" "$work/bin/$t"; done
  export W=$work FAKE_UID=$1
  stand_in id 'echo "$FAKE_UID"'
  stand_in dpkg-query 'shift 2; for p in "$@"; do [ -e "$W/installed/$p" ] && echo "$p install ok installed"; done; exit 0'
  stand_in sudo 'echo sudo >>"$W/log"; FAKE_UID=0 "$@"'
  stand_in apt-get '[ "$FAKE_UID" = 0 ] || { echo "apt-get: not root" >&2; exit 100; }
echo "apt-get $*" >>"$W/log"
if [ "$1" = install ]; then for p in "$@"; do case $p in -*|install) ;; *) touch "$W/installed/$p"; [ "$p" = make ] && ln -sf "$W/bin/true-make" "$W/bin/make";; esac; done; fi; exit 0'
  stand_in true-make 'exit 0'
  stand_in cmake 'command -v make >/dev/null || { echo "cmake: no make on PATH" >&2; exit 1; }
echo "cmake $*" >>"$W/log"
if [ "$1" = --build ]; then mkdir -p "$2/bin"; printf "#!/usr/bin/env bash\necho korvo >>\"\$W/log\"\n" >"$2/bin/korvo"; chmod +x "$2/bin/korvo"; fi'
  stand_in ctest 'echo "ctest $*" >>"$W/log"'
  for c in "${commands[@]}"; do
    (cd "$work/src" && PATH="$work/bin" bash -c "$c") || fail "\"$c\" failed as user $1"
  done
  grep -q '^apt-get install.* make' "$work/log" || fail "make was not installed (user $1)"
  [ "$(grep -n '^apt-get install' "$work/log" | head -1 | cut -d: -f1)" -lt "$(grep -n '^cmake' "$work/log" | head -1 | cut -d: -f1)" ] ||
    fail "cmake ran before the packages were installed (user $1)"
  grep -q '^korvo$' "$work/log" || fail "the program was not started (user $1)"
  grep -q '^ctest' "$work/log" || fail "the tests were not run (user $1)"
  if [ "$1" = 0 ]; then ! grep -q '^sudo' "$work/log" || fail "root went through sudo"
  else grep -q '^sudo' "$work/log" || fail "a user without root did not go through sudo"; fi
}

run_case 0
run_case 1000
echo "README set-up commands: ok as root and as a sudo user"
