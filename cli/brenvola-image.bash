# bash completion for brenvola-image: commands, options, setting names for
# -s (in any letter case), the values of lists and of Mode after KEY= (in any
# letter case, with or without accents), and FILE arguments: files and
# folders, a folder standing for the image in it.

# The blocks marked "generated" come from brenvola-image itself (an option's
# names and what completes its value from its row in cli/option_rows.cpp):
# after a change to its commands, options or settings, rebuild the target
# update_image_surface (cmake --build BUILD --target update_image_surface).

# >>> generated: values
# The values of a setting (its name in lower case), one per line.
_brenvola_image_values() {
    case $1 in
    pgm) printf '%s\n' "Pulso" "Retenção" ;;
    e1 | e2) printf '%s\n' "Evento ao fechar" "Evento ao abrir" ;;
    band) printf '%s\n' "PGSM" "DCS" "PCS" "EGSM DCS (Outras)" "GSM850 PCS (Vivo)" ;;
    mode) printf '%s\n' "on" "off" ;;
    esac
}
# <<< generated: values

# >>> generated: options
# The options of a command.
_brenvola_image_options() {
    case $1 in
    show) printf '%s' "--help --json --secrets" ;;
    check) printf '%s' "--help" ;;
    set) printf '%s' "--help --profile -s --set --create --any-size -q --quiet --wait" ;;
    diff) printf '%s' "--help --secrets" ;;
    esac
}
# <<< generated: options

# >>> generated: option values
# Completes the value of the option $1 and succeeds; fails for an option
# that takes no value.
_brenvola_image_option_value() {
    case $1 in
    --profile) _brenvola_image_profile ;;
    -s | --set) _brenvola_image_setting "$cur" "$settings" ;;
    --wait) COMPREPLY=() ;;
    *) return 1 ;;
    esac
}
# <<< generated: option values

# --profile: a JSON file, or - for standard input.
_brenvola_image_profile() {
    COMPREPLY=($(compgen -W "-" -- "$cur"))
    _filedir json
}

# A text folded as set matches a list's caption: lower case, the accents of
# Latin-1 letters dropped ("Retenção" and "RETENCAO" fold alike), in any
# locale: each accented letter is replaced as a whole, in either case.
_brenvola_image_fold() {
    local text=$1 pair
    for pair in àa áa âa ãa äa åa æa çc èe ée êe ëe ìi íi îi ïi ðd ñn òo óo ôo õo öo øo ùu úu ûu üu \
        ýy þt ÿy ßs Àa Áa Âa Ãa Äa Åa Æa Çc Èe Ée Êe Ëe Ìi Íi Îi Ïi Ðd Ñn Òo Óo Ôo Õo Öo Øo Ùu \
        Úu Ûu Üu Ýy Þt; do
        text=${text//"${pair%?}"/"${pair: -1}"}
    done
    printf '%s' "${text,,}"
}

# KEY=VALUE for -s: setting names, then the values of KEY.
_brenvola_image_setting() {
    local cur=$1 settings=$2 name item
    COMPREPLY=()
    if [[ $cur == *=* ]]; then
        local key=${cur%%=*} value=${cur#*=}
        value=$(_brenvola_image_fold "${value//\\/}") # without typed escapes
        while IFS= read -r item; do
            [[ $(_brenvola_image_fold "$item") == "$value"* ]] || continue
            item=$(sed 's/[ ()]/\\&/g' <<<"$item") # as the shell must read it
            COMPREPLY+=("$key=$item")
        done < <(_brenvola_image_values "${key,,}")
        return
    fi
    compopt -o nospace 2>/dev/null
    for name in $settings; do
        [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
    done
}

_brenvola_image() {
    local cur prev words cword
    _init_completion -n = || return

# >>> generated: words
    local commands="show check set diff"
    local settings="Serv0= Serv1= Serv2= Serv3= Port0= Port1= Port2= Port3= Dns= Pin= User= Senha= Ilive= TempoPgm= Pgm= E1= E2= Band= Apn= Mode="
    local global_options="--help --version"
# <<< generated: words

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ " $commands " == *" ${words[i]} "* ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$global_options" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    _brenvola_image_option_value "$prev" && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_brenvola_image_options "$command")" -- "$cur"))
        return
    fi
    # Every file and folder: a card's folder (new/ana/) is a FILE too.
    _filedir
}
complete -F _brenvola_image brenvola-image
