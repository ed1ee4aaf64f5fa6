#!/bin/bash
# The bash completion of tarvo-cli in plain bash (no bash-completion package): commands,
# options, the values of --type and --port, and file names. Run as
#   bash --norc --noprofile test_completion.sh COMPLETION_FILE TARVO_CLI
set -u
completion=$1
cli=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch fleet.dat fleet.csv 'van 7.dat'
mkdir radios

source "$completion"
complete -p tarvo-cli >/dev/null || { echo "FAIL: no completion registered for tarvo-cli"; exit 1; }

# expect WORDS... :: EXPECTED...: the completion of the last word must be exactly EXPECTED
# (in any order).
expect() {
    local words=() want=()
    while [[ $1 != "::" ]]; do words+=("$1"); shift; done
    shift
    want=("$@")
    COMP_WORDS=("$cli" "${words[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvo_cli
    local got wanted
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    wanted=$(printf '%s\n' "${want[@]}" | sort)
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: tarvo-cli ${words[*]}<TAB>"
        echo "  want: $(echo $wanted)"
        echo "  got:  $(echo $got)"
        failures=$((failures + 1))
    fi
}

# The command words are the program's own, whatever commands it has.
expect "" :: $("$cli" --complete) --help --version
for command in info diff import-csv read program verify; do
    [[ " ${COMPREPLY[*]} " == *" $command "* ]] || {
        echo "FAIL: the first word does not offer $command"
        failures=$((failures + 1))
    }
done
expect "ex" :: export-csv
expect "i" :: info import-csv
expect "export-csv" "--" :: --tarvo --type --help --version
expect "diff" "--r" :: --raw
expect "export-csv" "-" :: -q --tarvo --type --help --version
expect "import-csv" "--re" :: --replace --renumber
expect "info" "--type" "" :: z273 rt85
expect "info" "--type" "r" :: rt85
expect "read" "--port" "" :: COM1 COM2
expect "program" "--po" :: --port
expect "info" "fl" :: fleet.dat fleet.csv
expect "info" "v" :: "van 7.dat"
expect "info" "--type" "rt85" "ra" :: radios
expect "import-csv" "fleet.dat" "fleet.csv" "-o" "fleet.d" :: fleet.dat
# A word that is no command has no options to offer.
expect "nosuch" "--" ::

if ((failures > 0)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "completion: every case passed"
