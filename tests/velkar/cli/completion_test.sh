#!/usr/bin/env bash
# The bash completion offers the program's own commands, options and values.
set -u
source "$1"
cli="$2"
fail=0
expect() {
    local want="$1"
    shift
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _velkar_cli
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "FAIL: [$*] gave [${COMPREPLY[*]}], wanted [$want]"
        fail=1
    fi
}
expect "ethernet" et
expect "dump-profile" --port tcp:h dum
expect "--speed" --port tcp:h ethernet --sp
expect "en zh" --language ""
expect "on off" wifi --airkiss ""
expect "true false" basic --buzzer ""
expect "--dry-run" --d
expect "--timeout" search --ti
expect "--porcelain" ports --porc
[ $fail = 0 ] && echo "completion: all cases passed"
exit $fail
