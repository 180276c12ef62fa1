# Bash completion for sheenframe. It asks the program itself: the commands
# from `sheenframe --help`, a command's options from `sheenframe COMMAND
# --help`, property names from `sheenframe props`, so that it never falls
# behind the program. Installed as share/bash-completion/completions/sheenframe.

# The words of a listing in the program's help: the commands, or the
# properties of `props` ("Name (Type; Category)" lines).
_sheenframe_commands() {
  "$1" --help 2>/dev/null | sed -n '/^commands:$/,/^$/s/^  \([a-z]\{1,\}\) .*/\1/p'
}

_sheenframe_properties() {
  "$1" props 2>/dev/null | sed -n 's/^\([A-Za-z][A-Za-z0-9]*\) (.*/\1/p'
}

_sheenframe() {
  local cur prev words cword
  _init_completion -n = || return
  local program=${words[0]} command=${words[1]-}

  if ((cword == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$(_sheenframe_commands "$program") --help --version" -- "$cur")
    return
  fi

  case $prev in
    -o | --output | --save | --save-typed | --load)
      _filedir
      return
      ;;
    --set)
      compopt -o nospace
      mapfile -t COMPREPLY < <(compgen -S = -W "$(_sheenframe_properties "$program")" -- "$cur")
      return
      ;;
    --get)
      mapfile -t COMPREPLY < <(compgen -W "$(_sheenframe_properties "$program")" -- "$cur")
      return
      ;;
    --class)
      mapfile -t COMPREPLY < <(compgen -W "Sheenframe Gradient Label Box Form" -- "$cur")
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_parse_help "$program" "$command --help")" -- "$cur")
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  case $command in
    render | check) _filedir json ;;
    help) mapfile -t COMPREPLY < <(compgen -W "$(_sheenframe_commands "$program")" -- "$cur") ;;
    props) mapfile -t COMPREPLY < <(compgen -W "$(_sheenframe_properties "$program")" -- "$cur") ;;
  esac
}
complete -F _sheenframe sheenframe
