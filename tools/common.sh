# What the shell tools share. Sourced, not run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Downloads, compiled libraries and Wine's template prefix: the same for every checkout, and safe to delete.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velqor
export LC_ALL=C.UTF-8

say() { echo "== $*" >&2; }

fail() {
  echo "error: $*" >&2
  exit 1
}

# once PATH COMMAND...: unless PATH exists, runs COMMAND with a temporary name as its last argument and renames the
# result to PATH. An interrupted run leaves nothing that looks finished, and concurrent runs wait for each other.
once() {
  local path=$1
  shift
  [[ -e $path ]] && return
  mkdir -p "$(dirname "$path")"
  (
    flock 9
    [[ -e $path ]] && exit
    rm -rf "$path.partial"
    "$@" "$path.partial" 9>&-
    mv "$path.partial" "$path"
  ) 9>"$path.lock"
}
