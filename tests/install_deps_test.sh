#!/usr/bin/env bash
# tools/install-deps on each of its roads, with stand-ins for apt-get, dpkg-query, sudo
# and id first on PATH, and otherwise only the few real programs it runs: so a road
# without sudo has none, whatever this machine has. For each road the exit status,
# both output streams and the stand-ins' calls, in order, are compared exactly.
#
#   install_deps_test.sh PATH_OF_INSTALL_DEPS

set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The real programs that install-deps and the stand-ins use.
tools=$work/tools
mkdir -p "$tools"
for program in bash env grep tail mktemp rm cat true; do
  real=$(type -P "$program") || { echo "no $program on PATH" >&2; exit 1; }
  ln -s "$real" "$tools/$program"
done

# dpkg-query -W -f=FORMAT PACKAGE: the lines of state/status/PACKAGE when that file
# exists; "install ok installed" when not; nothing and status 1 (as for a package it
# never heard of) when state/unknown/PACKAGE exists.
standins=$work/standins
mkdir -p "$standins"
cat >"$standins/dpkg-query" <<'EOF'
#!/usr/bin/env bash
package=${!#}
if [ -f "$STANDIN_STATE/status/$package" ]; then cat "$STANDIN_STATE/status/$package"; exit 0; fi
if [ -f "$STANDIN_STATE/unknown/$package" ]; then echo "dpkg-query: no packages found matching $package" >&2; exit 1; fi
echo "install ok installed"
EOF
# apt-get: records its call; with state/apt-fails it fails its install after eight lines.
cat >"$standins/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "${STANDIN_VIA_SUDO:+sudo: }apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND-})" >>"$STANDIN_STATE/calls"
if [ -f "$STANDIN_STATE/apt-fails" ] && [[ " $* " == *" install "* ]]; then
  for n in 1 2 3 4 5 6 7 8; do echo "apt line $n"; done
  exit 100
fi
EOF
# sudo: records its call and runs the command, or refuses with state/sudo-refuses.
cat >"$standins/sudo" <<'EOF'
#!/usr/bin/env bash
echo "sudo $*" >>"$STANDIN_STATE/calls"
if [ -f "$STANDIN_STATE/sudo-refuses" ]; then echo "sudo: a password is required" >&2; exit 1; fi
STANDIN_VIA_SUDO=1 exec "$@"
EOF
cat >"$standins/id" <<'EOF'
#!/usr/bin/env bash
[ "$1" = -u ] && echo "$STANDIN_UID"
EOF
chmod +x "$standins"/*
# The same without sudo.
no_sudo=$work/standins-no-sudo
mkdir -p "$no_sudo"
cp -p "$standins/dpkg-query" "$standins/apt-get" "$standins/id" "$no_sudo"

failures=0

# road NAME UID STANDINS STATUS STDOUT STDERR CALLS [ARGUMENT...]: runs install-deps
# as user UID with the stand-ins of STANDINS, in the state the caller has prepared in
# $state, and compares.
road() {
  local name=$1 uid=$2 dir=$3 status=$4 stdout=$5 stderr=$6 calls=$7
  shift 7
  : >"$state/calls"
  env -i PATH="$dir:$tools" STANDIN_STATE="$state" STANDIN_UID="$uid" \
    "$script" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  local ok=1
  [ "$got" -eq "$status" ] || { echo "$name: status $got, expected $status"; ok=0; }
  [ "$(cat "$work/stdout")" = "$stdout" ] || { echo "$name: standard output:"; cat "$work/stdout"; ok=0; }
  [ "$(cat "$work/stderr")" = "$stderr" ] || { echo "$name: standard error:"; cat "$work/stderr"; ok=0; }
  [ "$(cat "$state/calls")" = "$calls" ] || { echo "$name: calls:"; cat "$state/calls"; ok=0; }
  if [ $ok -eq 1 ]; then echo "ok: $name"; else failures=$((failures + 1)); fi
}

# fresh_state: an empty state directory in $state.
fresh_state() {
  state=$(mktemp -d "$work/state.XXXXXX")
  mkdir -p "$state/status" "$state/unknown"
}

ask="install-deps: please install these Debian packages:"

# Nothing missing: a held package and one with a status line per architecture count
# as installed. Silent, status 0, neither sudo nor apt asked.
fresh_state
echo "hold ok installed" >"$state/status/g++"
printf 'unknown ok not-installed\ninstall ok installed\n' >"$state/status/libc6-dev"
road "nothing missing" 1000 "$standins" 0 "" "" ""

fresh_state
touch "$state/unknown/make"
road "missing, as root" 0 "$standins" 0 "install-deps: installing make" "" \
  "apt-get -qq update (DEBIAN_FRONTEND=noninteractive)
apt-get -qq install -y --no-install-recommends make (DEBIAN_FRONTEND=noninteractive)"

fresh_state
touch "$state/unknown/cmake" "$state/unknown/make"
road "missing, through sudo" 1000 "$standins" 0 "install-deps: installing cmake make" "" \
  "sudo true
sudo env DEBIAN_FRONTEND=noninteractive apt-get -qq update
sudo: apt-get -qq update (DEBIAN_FRONTEND=noninteractive)
sudo env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends cmake make
sudo: apt-get -qq install -y --no-install-recommends cmake make (DEBIAN_FRONTEND=noninteractive)"

fresh_state
touch "$state/unknown/make" "$state/sudo-refuses"
road "sudo refusing" 1000 "$standins" 1 "" "$ask make" "sudo true"

fresh_state
touch "$state/unknown/make"
road "neither root nor sudo" 1000 "$no_sudo" 1 "" "$ask make" ""

# A package that dpkg knows of but that is not installed (or only its configuration
# files are left) is missing.
fresh_state
echo "unknown ok not-installed" >"$state/status/g++"
echo "deinstall ok config-files" >"$state/status/cmake"
road "status 'unknown ok not-installed'" 0 "$standins" 0 "install-deps: installing g++ cmake" "" \
  "apt-get -qq update (DEBIAN_FRONTEND=noninteractive)
apt-get -qq install -y --no-install-recommends g++ cmake (DEBIAN_FRONTEND=noninteractive)"

# apt's chatter is shown only when it fails: its last five lines, then the request.
fresh_state
touch "$state/unknown/make" "$state/apt-fails"
road "apt failing" 0 "$standins" 1 "install-deps: installing make" "apt line 4
apt line 5
apt line 6
apt line 7
apt line 8
$ask make" \
  "apt-get -qq update (DEBIAN_FRONTEND=noninteractive)
apt-get -qq install -y --no-install-recommends make (DEBIAN_FRONTEND=noninteractive)"

fresh_state
road "an unknown option" 0 "$standins" 2 "" "usage: tools/install-deps [--tests] [--benchmarks]" "" --all

if [ $failures -ne 0 ]; then
  echo "$failures road(s) failed"
  exit 1
fi
