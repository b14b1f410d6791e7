# What a shell test cannot run without. Source it.
#
# A test that lacks a tool (or root) is skipped with the code ctest reads as "skipped" (77), so
# that a build machine with only the build's own packages runs what it can. Where everything is
# installed (`make test`, GERAPON_TESTS_NO_SKIP=1) a skip would hide a test that never ran: it
# fails instead.

# skip REASON: ends the test as skipped, or as failed under GERAPON_TESTS_NO_SKIP.
skip() {
    if [[ -n ${GERAPON_TESTS_NO_SKIP:-} ]]; then
        echo "FAIL: cannot run here: $1 (every test must run: GERAPON_TESTS_NO_SKIP is set)" >&2
        exit 1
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
