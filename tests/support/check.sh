# What every shell test shares: how it reports, its scratch folders, what it cannot run
# without, and reading the placement the game saved. Source it first: it cleans up when the
# test ends, whatever ends it.
#
# Reporting: `fail MESSAGE` reports "FAIL: MESSAGE" ("FAIL CASE: MESSAGE" after `start_case
# CASE`) on standard error, and the test goes on; `fatal MESSAGE` reports the same way and ends
# the test at once, for a step the rest cannot do without. A test that reported a failure ends
# failed, with a line saying how many, however it ends; one that a failing command stopped
# (set -e) says so too.
#
# Scratch: `scratch_dir` and `scratch_file` make folders and files inside one folder of the
# test's own, which goes when the test ends. `copy_folder` copies only into it, and never from
# an empty path or the root folder: an empty variable in `cp -a "$from"/. …` copies the whole
# file system. `at_exit` adds a clean-up of the test's own.
#
# Skipping: a test that lacks a tool (or root) is skipped with the code ctest reads as
# "skipped" (77), so that a build machine with only the build's own packages runs what it can.
# Where everything is installed (`make test`, GERAPON_TESTS_NO_SKIP=1) a skip would hide a test
# that never ran: it fails instead.

# Sourced once, also when a test's own support sources it again (tests/xsession.sh).
[[ -z ${check_root:-} ]] || return 0

# The test's own folder, holding every scratch folder and file and the count of failures.
# Others may pass through it to a folder given to them (tests/support/as-player), not list it.
if ! check_root=$(mktemp -d) || ! check_root=$(realpath -- "$check_root") ||
    ! chmod 711 "$check_root" || ! : >"$check_root/.failures"; then
    echo "FAIL: no scratch folder for the test" >&2
    exit 1
fi
check_cleanups=()
case_name=

# start_case [NAME]: the case the next failures belong to (in `case_name`); none without NAME.
start_case() {
    case_name=${1:-}
}

# fail MESSAGE...: reports a failed check; the test goes on, and ends failed.
fail() {
    echo "FAIL${case_name:+ $case_name}: $*" >&2
    # Counted in a file, so that a failure in a subshell (a command substitution, a pipeline)
    # counts too.
    echo >>"$check_root/.failures"
}

# fatal MESSAGE...: reports a failure and ends the test (in a subshell, the subshell).
fatal() {
    fail "$@"
    exit 1
}

# failure_count: how many failures were reported so far.
failure_count() {
    wc -l <"$check_root/.failures"
}

# at_exit COMMAND: runs COMMAND when the test ends, before the scratch folders go; the latest
# given runs first.
at_exit() {
    check_cleanups=("$1" "${check_cleanups[@]}")
}

# end_processes PID...: ends the processes: SIGTERM, then SIGKILL to any still there after 10
# seconds; reaps the test's own. A program that ignores SIGTERM, or hangs on its way out, must
# not keep the test waiting: fluxbox, for one, deadlocks in its SIGTERM handler about one time
# in fifteen.
end_processes() {
    local p i
    (($#)) || return 0
    kill "$@" 2>/dev/null || true
    for i in $(seq 100); do
        check_running "$@" || break
        sleep 0.1
    done
    for p in "$@"; do
        check_running "$p" || continue
        echo "process $p ($(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null)) ignored SIGTERM: killed" >&2
        kill -KILL "$p" 2>/dev/null || true
    done
    for p in "$@"; do wait "$p" 2>/dev/null || true; done
    return 0
}

# check_running PID...: whether any of the processes is still running (an ended child not yet
# waited for is not).
check_running() {
    local p state
    for p in "$@"; do
        state=$(sed 's/.*) //' /proc/"$p"/stat 2>/dev/null) || continue
        [[ -n $state && $state != Z* && $state != X* ]] && return 0
    done
    return 1
}

# A hang is reported, not waited out. With GERAPON_TEST_HANG set (seconds; CTest sets it below
# each test's time limit), a test still running after that long lists the programs it is
# running, ends them, and fails: the step that hung then fails too and says so, where a time
# limit would stop the test without a word.
check_watch=
# check_below PID: the processes under PID, each after its parent.
check_below() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        echo "$child"
        check_below "$child"
    done
}
if [[ -n ${GERAPON_TEST_HANG:-} ]]; then
    (
        sleep "$GERAPON_TEST_HANG" </dev/null >/dev/null 2>&1
        watch=$BASHPID
        hung=()
        for child in $(ps -o pid= --ppid $$); do
            [[ $child == "$watch" ]] || hung+=("$child" $(check_below "$child"))
        done
        echo "FAIL: still running after $GERAPON_TEST_HANG s, running:" >&2
        ((${#hung[@]} == 0)) || ps -o pid,etimes,args -p "$(IFS=,; echo "${hung[*]}")" >&2 || true
        echo >>"$check_root/.failures"
        ((${#hung[@]} == 0)) || end_processes "${hung[@]}" 2>&1 | sed 's/^/  /' >&2
    ) &
    check_watch=$!
fi

check_end() {
    local status=$? cleanup failures
    [[ -z $check_watch ]] || end_processes "$check_watch" $(check_below "$check_watch")
    for cleanup in "${check_cleanups[@]}"; do
        "$cleanup" || echo "clean-up $cleanup failed" >&2
    done
    failures=$(failure_count 2>/dev/null) || failures="an unknown number of"
    if [[ -n $check_root && $check_root != / ]]; then
        rm -rf -- "$check_root" || echo "could not remove $check_root" >&2
    fi
    if [[ $failures != 0 ]]; then
        echo "${0##*/}: $failures check(s) failed" >&2
        ((status != 0 && status != 77)) || status=1
    elif ((status != 0 && status != 77)); then
        echo "FAIL: stopped by a failing command (status $status)" >&2
    fi
    exit "$status"
}
trap check_end EXIT

# scratch_dir [TEMPLATE]: makes a scratch folder (named after TEMPLATE, as mktemp takes it) and
# prints its path.
scratch_dir() {
    mktemp -d -p "$check_root" ${1:+"$1"} || fatal "no scratch folder"
}

# scratch_file [SUFFIX]: makes an empty scratch file (its name ending in SUFFIX) and prints its
# path.
scratch_file() {
    mktemp -p "$check_root" ${1:+--suffix="$1"} || fatal "no scratch file"
}

# in_scratch PATH: whether PATH lies inside the test's own folder.
in_scratch() {
    [[ -n $1 && $(realpath -m -- "$1") == "$check_root"/?* ]]
}

# drop_scratch DIR: removes a scratch folder before the test ends.
drop_scratch() {
    in_scratch "$1" || fatal "refused to remove '$1': not a scratch folder of this test"
    rm -rf -- "$1"
}

# copy_folder FROM TO: copies all FROM holds into the scratch folder TO, keeping modes, times
# and links.
copy_folder() {
    [[ -n $1 && $(realpath -m -- "$1") != / ]] || fatal "refused to copy from '$1'"
    in_scratch "$2" || fatal "refused to copy into '$2': not a scratch folder of this test"
    cp -a -- "$1"/. "$2"/
}

# skip REASON: ends the test as skipped, or as failed under GERAPON_TESTS_NO_SKIP.
skip() {
    if [[ -n ${GERAPON_TESTS_NO_SKIP:-} ]]; then
        fatal "cannot run here: $1 (every test must run: GERAPON_TESTS_NO_SKIP is set)"
    fi
    echo "SKIP: $1"
    exit 77
}

# need COMMAND...: skips the test unless every command is installed.
need() {
    local missing=() c
    for c in "$@"; do
        command -v "$c" >/dev/null 2>&1 || missing+=("$c")
    done
    ((${#missing[@]} == 0)) || skip "not installed: ${missing[*]}"
}

# saved_placement [INI]: the value of Form1.Bounds in the [Bounds] section of a gerapon.ini in
# UTF-8 (standard input without INI), its lines ending in LF, CR LF or CR; a line for each such
# key. Nothing when there is no such file.
saved_placement() {
    if (($#)) && [[ ! -f $1 ]]; then return 0; fi
    tr '\r' '\n' <"${1:-/dev/stdin}" | awk '/^\[/ { bounds = ($0 == "[Bounds]"); next }
        bounds && index($0, "Form1.Bounds=") == 1 { print substr($0, 14) }'
}
