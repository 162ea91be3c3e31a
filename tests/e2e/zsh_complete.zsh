# Completes a command line in a real interactive zsh and prints the matches
# offered, one line per call of compadd, each "<<match match ...>>".
# Usage: zsh zsh_complete.zsh FPATH_DIR "command line"
# (FPATH_DIR holds the completion function, e.g. _dirscry.) The interactive
# shell runs in a pseudo-terminal (zsh/zpty); compadd is wrapped to print
# what it is given, then Tab is typed after the command line.
zmodload zsh/zpty

# Reads the terminal until the text read holds the pattern $1.
wait_for() {
  local line
  REPLY_TEXT=
  integer tries=0
  while (( tries < 1500 )); do
    if zpty -r -t z line; then
      REPLY_TEXT+=$line
      [[ $REPLY_TEXT == *$~1* ]] && return 0
    else
      sleep 0.02
      (( tries++ ))
    fi
  done
  return 1
}

zpty z zsh -f -i
# The markers are printed as computed ($((40+2))), so the echo of the typed
# line never matches them.
zpty -w z "PROMPT= ; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; compadd() { builtin compadd -O __hits \"\$@\"; print -rl -- \"<<\${^__hits}>>\"; builtin compadd \"\$@\"; }; print READY\$((40+2))"
wait_for 'READY42' || { print -u2 "zsh did not start"; exit 1; }
zpty -w -n z "$2"$'\t'
sleep 0.3
zpty -w -n z $'\C-u'
zpty -w z 'print DONE$((40+2))'
wait_for 'DONE42' || { print -u2 "zsh did not complete"; exit 1; }
print -r -- $REPLY_TEXT | grep -ao '<<[^>]*>>'
zpty -d z
