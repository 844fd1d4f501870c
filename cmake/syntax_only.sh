#!/bin/sh
# The compiler launcher of the one-unit checks (korvo_one_unit in
# cmake/korvo.cmake): runs the compile it is given, which checks the syntax
# only and writes no object, then leaves an empty object file where the build
# expects one, so that the check runs again only when its sources change.
set -e
"$@"
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out=$arg; fi
  prev=$arg
done
if [ -n "$out" ]; then : > "$out"; fi
