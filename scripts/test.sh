#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds the program twice (RelWithDebInfo
# into build/, with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/) and
# runs every test of both builds, the end-to-end tests on a private display and sound
# server. Exits non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

bash scripts/deps.sh || exit 1

failed=()

echo "== formatting"
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
unformatted=()
for file in "${sources[@]}"; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if ((${#unformatted[@]} > 0)); then
  echo "not formatted as .clang-format says (see: clang-format --dry-run FILE; fix: clang-format -i FILE):"
  printf '  %s\n' "${unformatted[@]}"
  failed+=("formatting")
fi

build() {
  local dir=$1
  shift
  echo "== building $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    return 1
  }
  cmake --build "$dir" -- --quiet
}
mkdir -p build build-asan
built=()
if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEX_SANITIZE=OFF; then built+=(build); else failed+=("build"); fi
if build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEX_SANITIZE=ON; then built+=(build-asan); else failed+=("build-asan"); fi

# shellcheck source=scripts/test-services.sh
if ! source scripts/test-services.sh start; then
  echo "test.sh: the display and sound server did not start" >&2
  exit 1
fi
trap 'bash "$root/scripts/test-services.sh" stop' EXIT
trap 'exit 130' INT TERM HUP

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

for dir in "${built[@]}"; do
  echo "== tests of $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || failed+=("tests of $dir")
done

if ((${#failed[@]} > 0)); then
  echo "test.sh: FAILED: ${failed[*]}"
  exit 1
fi
