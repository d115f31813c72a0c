#!/usr/bin/env bash
# Synthesises the game's sound effects and its music loop with sox into the given folder.
#   tools/make-sounds.sh OUTPUT_FOLDER
# Short, soft and bright sounds for children; -R keeps the noise the same on every build.
set -euo pipefail
out=${1:?usage: make-sounds.sh OUTPUT_FOLDER}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fmt=(-R -r 44100 -c 1 -b 16)

sox "${fmt[@]}" -n "$out/click.wav" synth 0.04 sine 1400 fade q 0.002 0.04 0.03 gain -6
sox "${fmt[@]}" -n "$out/pop.wav" synth 0.12 sine 500-1300 fade q 0.005 0.12 0.08 gain -4
sox "${fmt[@]}" -n "$tmp/coin1.wav" synth 0.07 square 988 gain -14
sox "${fmt[@]}" -n "$tmp/coin2.wav" synth 0.22 square 1319 fade q 0 0.22 0.2 gain -14
sox "$tmp/coin1.wav" "$tmp/coin2.wav" "$out/coin.wav"
sox "${fmt[@]}" -n "$out/jump.wav" synth 0.18 sine 320-880 fade q 0.005 0.18 0.1 gain -5
sox "${fmt[@]}" -n "$out/hit.wav" synth 0.16 brownnoise synth 0.16 sine amod 90 fade q 0.002 0.16 0.12 gain -3
sox "${fmt[@]}" -n "$out/heal.wav" synth 0.5 sine 523-1047 tremolo 12 60 fade q 0.01 0.5 0.2 gain -6

# The avatar's voices come in pairs, boy then girl: the girl's a little higher.
sox "${fmt[@]}" -n "$out/jump_boy.wav" synth 0.16 sine 260-700 fade q 0.005 0.16 0.09 gain -5
sox "${fmt[@]}" -n "$out/jump_girl.wav" synth 0.16 sine 360-960 fade q 0.005 0.16 0.09 gain -5
sox "${fmt[@]}" -n "$out/attack_boy.wav" synth 0.14 pinknoise band 900 600 fade q 0.002 0.14 0.1 gain -2
sox "${fmt[@]}" -n "$out/attack_girl.wav" synth 0.14 pinknoise band 1300 800 fade q 0.002 0.14 0.1 gain -2
sox "${fmt[@]}" -n "$out/hit_boy.wav" synth 0.2 sine 420-180 fade q 0.002 0.2 0.12 gain -4
sox "${fmt[@]}" -n "$out/hit_girl.wav" synth 0.2 sine 560-260 fade q 0.002 0.2 0.12 gain -4
sox "${fmt[@]}" -n "$out/special.wav" synth 0.45 sine 300-1500 tremolo 18 50 fade q 0.01 0.45 0.2 gain -5
sox "${fmt[@]}" -n "$tmp/win1.wav" synth 0.14 pluck C5 gain -6
sox "${fmt[@]}" -n "$tmp/win2.wav" synth 0.14 pluck E5 gain -6
sox "${fmt[@]}" -n "$tmp/win3.wav" synth 0.4 pluck G5 fade q 0 0.4 0.3 gain -6
sox "$tmp/win1.wav" "$tmp/win2.wav" "$tmp/win3.wav" "$out/win.wav"

# Music: a gentle eight-bar arpeggio (semitones from A4), looped by the music player.
notes=(-9 -5 -2 3 -9 -5 -2 3 -7 -4 0 5 -7 -4 0 5 -12 -7 -3 0 -12 -7 -3 0 -10 -5 -1 2 -10 -5 -1 2)
parts=()
i=0
for n in "${notes[@]}"; do
  f="$tmp/note$i.wav"
  sox "${fmt[@]}" -n "$f" synth 0.25 pluck "%$n" fade q 0.005 0.25 0.1 gain -12
  parts+=("$f")
  i=$((i + 1))
done
sox "${parts[@]}" "$out/music.wav"
